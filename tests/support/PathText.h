// A path as the QString the program's dialogs and commands take.
#pragma once

#include <QString>
#include <filesystem>

namespace quorin::test {

inline QString Q(const std::filesystem::path& P) { return QString::fromStdString(P.string()); }

}  // namespace quorin::test
