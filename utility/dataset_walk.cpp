#include "dataset_walk.h"

#include <cstdio>
#include <cstring>

#include "element.h"
#include "patterns.h"

namespace rurirud::utility {
namespace {

// Rebuilds the dotted section text from the counters in use. Each number is
// zero-padded to the sortable width when one is set. A text that would pass
// kSectionTextMax characters is cut there.
void BuildSectionText(DocumentBlock& block, int sortable_width) {
  std::size_t used = 0;
  block.section[0] = '\0';
  for (int level = 0; level < block.depth; ++level) {
    char piece[32];
    if (sortable_width > 0) {
      std::snprintf(piece, sizeof piece, level == 0 ? "%0*d" : ".%0*d", sortable_width, block.numbers[level]);
    } else {
      std::snprintf(piece, sizeof piece, level == 0 ? "%d" : ".%d", block.numbers[level]);
    }
    std::size_t length = std::strlen(piece);
    std::size_t room = kSectionTextMax - used;
    if (length > room) length = room;
    std::memcpy(block.section + used, piece, length);
    used += length;
    block.section[used] = '\0';
    if (used == kSectionTextMax) break;
  }
}

bool CarriesRequirements(const TraceOptions& options, const xmlNode* node) {
  return HasAttribute(node, "SRD") || (options.combine && HasAttribute(node, "DD"));
}

// Opens a nesting level in `block`; false when 30 are already in use.
bool OpenLevel(DocumentBlock& block) {
  if (block.depth >= kMaxLevels) return false;
  block.numbers[block.depth] = 0;
  ++block.depth;
  return true;
}

void CloseLevel(DocumentBlock& block) {
  if (block.depth > 1) --block.depth;
}

}  // namespace

void ClearDocumentBlocks(TraceOptions& options) {
  options.requirements = DocumentBlock{};
  options.design = DocumentBlock{};
  options.test = DocumentBlock{};
  options.walk_level = 0;
}

void NumberElement(const TraceOptions& options, DocumentBlock& block, const xmlNode* element, const char* attribute,
                   const char* second) {
  block.element_name = element->name;
  if (block.depth == 0) {
    block.depth = 1;
    block.numbers[0] = 0;
  }
  if (HasAttribute(element, attribute) || (second != nullptr && HasAttribute(element, second))) {
    ++block.numbers[block.depth - 1];
    block.included = true;
    BuildSectionText(block, options.sortable_width);
  } else {
    block.included = false;
  }
}

int WalkDataset(TraceOptions& options, xmlNode* first, ElementCallback callback) {
  ++options.walk_level;
  for (xmlNode* node = first; node != nullptr; node = node->next) {
    bool element = node->type == XML_ELEMENT_NODE;
    bool in_requirements = false, in_design = false, in_test = false;
    if (element) {
      NumberElement(options, options.requirements, node, "SRD", options.combine ? "DD" : nullptr);
      if (options.combine) {
        options.design = options.requirements;
      } else {
        NumberElement(options, options.design, node, "DD", nullptr);
      }
      NumberElement(options, options.test, node, "SVCP", nullptr);
      NoteItemBeingMatched(reinterpret_cast<const char*>(node->name));
      if (callback(options, node) != 0) {
        options.walk_level = 0;
        return 1;
      }
      in_requirements = CarriesRequirements(options, node);
      in_design = !options.combine && HasAttribute(node, "DD");
      in_test = HasAttribute(node, "SVCP");
      if ((in_requirements && !OpenLevel(options.requirements)) || (in_design && !OpenLevel(options.design)) ||
          (in_test && !OpenLevel(options.test))) {
        options.walk_level = 0;
        return 1;
      }
    }
    // An entity reference's children pointer leads to the entity's
    // declaration in the DTD, not into this tree: following it would walk
    // the declarations after it and, through references among entities,
    // round in a circle. The reference's text is part of its element's text.
    if (node->type != XML_ENTITY_REF_NODE && WalkDataset(options, node->children, callback) != 0) return 1;
    if (in_requirements) CloseLevel(options.requirements);
    if (in_design) CloseLevel(options.design);
    if (in_test) CloseLevel(options.test);
  }
  --options.walk_level;
  return 0;
}

int DisplayElement(TraceOptions& options, xmlNode* element) {
  std::printf("%*s%s", (options.walk_level - 1) * 5, "", NameOf(element));
  if (options.requirements.included) {
    std::printf(" (%s %s)", options.combine ? options.combined_name : options.requirements_name,
                options.requirements.section);
  }
  if (!options.combine && options.design.included) {
    std::printf(" (%s %s)", options.design_name, options.design.section);
  }
  if (options.test.included) std::printf(" (%s %s)", options.test_name, options.test.section);
  std::printf("\n");
  return 0;
}

}  // namespace rurirud::utility
