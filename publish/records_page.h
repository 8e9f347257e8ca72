// The project's records (reviews, test results, problem reports, SQA, SCM and conformity reviews) as a further page of
// the published site.
#pragma once

#include "publish/publisher.h"

namespace rurirud::publish {

// A page "records" (HTML) with one table per kind of record, a row per
// record and a column per field of its form, and the problems their texts
// give; no page when the dataset has no filled record.
ExtraPageSource RecordsPageSource();

// The page's DocBook article for the records below `root`, titled after `product`.
std::string RecordsDocbook(const DataItem& root, const std::string& product);

}  // namespace rurirud::publish
