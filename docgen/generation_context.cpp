#include "docgen/generation_context.h"

#include "docgen/entity_table.h"

namespace rurirud {

namespace {

struct XmlVersion {
  const char* public_version;
  uint8_t entity_format;
};

constexpr XmlVersion kXmlVersions[] = {
    {"4.1.2", kEntityXml412}, {"4.2", kEntityXml42}, {"4.3", kEntityXml43},
    {"4.4", kEntityXml44},    {"4.5", kEntityXml45},
};

}  // namespace

OutputFormat OutputFormatFor(const AppSettings& settings) {
  OutputFormat format;
  if (!settings.docbook_xml) {
    format.entity_format = kEntitySgml31;
    return format;
  }
  format.xml = true;
  format.public_version = settings.xml_public_version.empty() ? "4.5" : settings.xml_public_version;
  format.system_version = settings.xml_system_version;
  format.entity_format = 0;
  for (const XmlVersion& v : kXmlVersions) {
    if (format.public_version == v.public_version) format.entity_format = v.entity_format;
  }
  // A version this table does not know: only names every XML version defines.
  if (format.entity_format == 0) {
    for (const XmlVersion& v : kXmlVersions) format.entity_format |= v.entity_format;
  }
  // Settings made without the command line name no directory: each DTD is
  // published under its own version.
  if (format.system_version.empty()) format.system_version = format.public_version;
  return format;
}

}  // namespace rurirud
