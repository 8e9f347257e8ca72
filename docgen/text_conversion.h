// Item text to DocBook: paragraphs, inline tags, program listings, DocBook
// blocks with their SGML/XML fix-ups, character references, graphic copies.
#pragma once

#include <string>
#include <string_view>

#include "docgen/generation_context.h"
#include "docgen/output_file.h"
#include "docgen/warning_place.h"

namespace rurirud {

// Converts one item text into section body at `indent` (paragraphs stand at
// indent + 1). Gives the number of plain-text paragraphs opened, or 0 when
// the final closing of a paragraph could not be written. An inline tag
// without its partner in the same paragraph (or crossing another), and a
// listing that is never closed or stands inside an inline element, are
// written as text, with a warning line naming `where` and the tag.
// `may_hold_block` false says the caller knows that MayHoldDocBookBlock is
// false for the text, which spares the look. A DocBook block whose
// converted markup is not well-formed is written as text, with a warning.
// `checked`, when given, is the caller's memory of this text between
// documents: once all its blocks passed, they are not checked again.
int ConvertItemText(OutputFile& out, int indent, std::string_view text, const GenerationContext& context,
                    const WarningPlace& where = {}, bool may_hold_block = true, CheckedBlocks* checked = nullptr);

// Whether `text` holds "<docbook>" in some letter case: only such a text
// is walked twice by ConvertItemText.
bool MayHoldDocBookBlock(std::string_view text);

// Writes the character that starts at text[pos]; gives the bytes consumed (1 to 4).
int WriteCharacter(OutputFile& out, std::string_view text, size_t pos, const OutputFormat& format);

// Writes a title, caption, header value or trace text the way plain item
// text is written: inline tags of the list pass (when paired; no listing
// ever), other markup characters are escaped, other characters go through
// WriteCharacter. Tags written as text are warned of to `diagnostics`,
// naming `where`.
void WriteInlineText(OutputFile& out, std::string_view text, const OutputFormat& format, Diagnostics& diagnostics,
                     const WarningPlace& where = {});

// Writes a file name for a double-quoted attribute value.
void WriteAttributeValue(OutputFile& out, std::string_view value);

// Copies the graphic `name` (tried with ".jpg", ".eps" and as it is) from
// `source_directory` (ending in "/"; empty for the working directory) into
// `output_directory` (ending in "/"). Gives the number of variants found in
// `source_directory` (copied, or tried), or -1 when the name may not be
// copied at all. Each copy, and each variant refused, is a line to `diagnostics`.
int CopyGraphic(const std::string& name, const std::string& output_directory, Diagnostics& diagnostics,
                const std::string& source_directory = "");

// The lower-case form of the inline tag name at text[pos] ("emphasis" for
// "<EMPHASIS>" or "</Emphasis>" at pos), or "" when none starts there.
std::string_view InlineTagAt(std::string_view text, size_t pos);

}  // namespace rurirud
