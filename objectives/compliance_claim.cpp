#include "objectives/compliance_claim.h"

#include <algorithm>
#include <vector>

#include "objectives/compliance.h"

namespace rurirud {

namespace {

constexpr int kSummaryDocument = 13;

// Phrases that keep a statement from claiming compliance, in lower case.
constexpr const char* kWithheld[] = {"not yet claimed", "not claimed", "no compliance", "not compl"};

std::string LowerCase(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Line breaks and runs of spaces do not split a phrase.
  std::string single;
  for (char c : lower) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (space && (single.empty() || single.back() == ' ')) continue;
    single += space ? ' ' : c;
  }
  return single;
}

}  // namespace

bool ClaimsCompliance(const std::string& text) {
  if (IsPlaceholderText(text)) return false;
  const std::string lower = LowerCase(text);
  for (const char* phrase : kWithheld) {
    if (lower.find(phrase) != std::string::npos) return false;
  }
  return true;
}

ComplianceClaim FindComplianceClaim(const DataItem& root) {
  ComplianceClaim claim;
  std::vector<const DataItem*> stack{&root};
  while (!stack.empty() && claim.statement == nullptr) {
    const DataItem* item = stack.back();
    stack.pop_back();
    if (item != &root && item->type == "Compliance_Statement" && item->documents[kSummaryDocument] != 0) {
      claim.statement = item;
    }
    // In reading order: the first statement is the one kept.
    const size_t at = stack.size();
    for (const DataItem* c = item->child; c != nullptr; c = c->next) stack.push_back(c);
    std::reverse(stack.begin() + static_cast<long>(at), stack.end());
  }
  if (claim.statement != nullptr) claim.claims = ClaimsCompliance(claim.statement->text);
  return claim;
}

}  // namespace rurirud
