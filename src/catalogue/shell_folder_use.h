// Whether the shell folders still name a profile's folders: a profile is in use while
// any value of either shell-folder key points into it, whatever its list cell says.
#pragma once

#include <optional>
#include <string>

#include "catalogue/catalogue_context.h"

namespace velkor {

// Whether `path` is `folder` itself or lies inside it, both compared in canonical form
// (paths.h); a path that names no folder for certain is inside nothing.
bool PathIsOrIsInside(const std::string& path, const std::string& folder);

// Why the profile of `row` cannot be deleted now, or nothing: the value that still
// names its desktop folder or profile root, and how to get the user's folders back.
// A value naming one of the user's own folders, as the kept backup has it, is the
// user's and no switch's: a row on such a folder is not in use by it.
std::optional<std::string> ProfileInUseProblem(CatalogueContext& context, int row);

}  // namespace velkor
