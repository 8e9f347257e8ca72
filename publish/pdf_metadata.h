// What a PDF's metadata says beyond the front matter: the baseline of the dataset published.
#pragma once

#include <string>

namespace rurirud::publish {

// "CRC-32 0x1234ABCD" of the dataset file's bytes; "" when it cannot be read.
std::string DatasetBaseline(const std::string& dataset_path);

}  // namespace rurirud::publish
