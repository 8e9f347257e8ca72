// Process-wide settings of Rurirud, filled from its command line.
#pragma once

#include <string>

namespace rurirud {

struct AppSettings {
  bool do254_mode = false;
  std::string template_file_name = ".template.xml";
  std::string program_directory;
  std::string project_directory = ".";
  bool project_directory_given = false;  // by "-p="
  bool show_advisory = true;
  bool docbook_xml = false;
  std::string xml_public_version;  // e.g. "4.3"
  std::string xml_system_version;  // directory in the DTD's published address, e.g. "4.3"
  bool undated_output_directory = false;
  bool combine_srd_sdd = false;
  bool no_trace = false;
  bool no_forward_trace = false;
  bool no_label_trace = false;  // notes without the up and down trace of the labels
  bool no_product_name = false;
  bool resize_workaround = true;
  int max_editor_width = 1280;
  int max_editor_height = 1024;
  int text_font_size = 14;
  int tree_font_size = -12;
  std::string lock_server_host = "(none)";
  int lock_server_port = 2626;
  bool batch = false;
  bool do178c_framework = false;  // the dataset (batch) or framework (window) is a DO-178C one
  bool any_standard = false;      // --any-standard: a batch build for another standard than the dataset's
};

}  // namespace rurirud
