// Small datasets for the command-line tests.
#pragma once

#include <string>

namespace rurirud::test {

// Two items; the leaf is needed at level B (objective yes, CC2).
inline std::string SmallDataset() {
  return "<Rurirud>\n"
         " <Plan HINT=\"What_we_plan\" PSAC=\"YES\">\n"
         "The plan.\n"
         "  <Goals HINT=\"\" PSAC=\"YES\" BB=\"Y2\">Reach the goals.</Goals>\n"
         " </Plan>\n"
         "</Rurirud>\n";
}

}  // namespace rurirud::test
