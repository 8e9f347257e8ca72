// Whether the accomplishment summary's compliance statement claims compliance.
#pragma once

#include <string>

#include "dataset/data_item.h"

namespace rurirud {

struct ComplianceClaim {
  const DataItem* statement = nullptr;  // the summary's compliance statement; nullptr when it has none
  bool claims = false;
};

// Whether `text` claims compliance: it says something (is no placeholder)
// and holds none of the phrases that withhold the claim ("not yet claimed",
// "not claimed", "no compliance", "not compl..." as in "does not comply";
// any letter case).
bool ClaimsCompliance(const std::string& text);

// The first item of type "Compliance_Statement" in the accomplishment
// summary (document 13: the SAS, or the HAS in DO-254 mode), and whether it
// claims compliance. Iterative; linear in the items.
ComplianceClaim FindComplianceClaim(const DataItem& root);

}  // namespace rurirud
