// The dataset with planted trace gaps.
#include "tests/support/trace_fixture.h"

namespace rurirud::testing {

// Returns a fixed dataset text whose gaps come from what the trace blocks leave out: [SR2] has no
// block and no other item names it, while [SL2] lists [SR1] but no file, unlike [SL1] with
// fq_probe.c.
std::string TraceGapsDataset() {
  // In XML, &#10; is a line break and &lt; a literal <, so each <trace> block is part of its
  // item's text, not a child element.
  return "<Sample_Project>\n"
         " <Requirements HINT=\"\" SRD=\"YES\" DD=\"YES\" SVCP=\"YES\">The requirements.\n"
         "  <Mass HINT=\"\" TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">[SR1] The software shall compute the "
         "mass.&#10;&lt;trace>FQ-SYS-010&lt;/trace></Mass>\n"
         "  <Warning HINT=\"\" TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">[SR2] The software shall warn of low "
         "fuel.</Warning>\n"
         "  <Probe HINT=\"\" TYPE=\"TBD_Low-Level_Requirement\" DD=\"YES\">[SL1] The driver shall sample every "
         "probe.&#10;&lt;trace>[SR1], fq_probe.c&lt;/trace></Probe>\n"
         "  <Filter HINT=\"\" TYPE=\"TBD_Low-Level_Requirement\" DD=\"YES\">[SL2] The filter shall smooth the "
         "samples.&#10;&lt;trace>[SR1]&lt;/trace></Filter>\n"
         "  <TC-001_Accuracy HINT=\"\" TYPE=\"TBD_Test_Case\" SVCP=\"YES\">Fill the tank. Expected: within 1 "
         "percent.&#10;&lt;trace>[SR1], [SR99]&lt;/trace></TC-001_Accuracy>\n"
         " </Requirements>\n"
         "</Sample_Project>\n";
}

}  // namespace rurirud::testing
