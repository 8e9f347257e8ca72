// The marker a publish leaves in every folder it makes, and the checks that rest on it.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace rurirud::publish {

struct SiteMarker {
  long pid = 0;                 // the process that made the folder
  std::string host;             // the machine it ran on
  bool listed = false;          // complete: `names` holds every name below the folder
  std::set<std::string> names;  // relative, "html/index.html"
};

// Reads FOLDER/.rurirud-published; false when there is none or it is not ours.
bool ReadSiteMarker(const std::string& folder, SiteMarker& marker);

// Writes the marker of this process into `folder` (through a temporary file
// and a rename); with `names`, the folder is listed as complete.
bool WriteSiteMarker(const std::string& folder, const std::vector<std::string>* names, std::string& error);

// Every name below `folder` (symbolic links not followed), relative to it,
// the marker excluded; false with `error` when part of it cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error);

// "" when `folder` may be removed as a whole: it is empty, or it is a
// complete publish and holds only names its marker lists. Otherwise why not,
// naming the first thing that stands in the way.
std::string WhyNotReplaceable(const std::string& folder);

// The name of this machine, as markers record it.
std::string HostName();

}  // namespace rurirud::publish
