// A library without the name entry: not a plug-in.
#include "uPluginDef.h"

QU7_EXPORT void PluginExecQU7(quorin::TPluginPathRef, quorin::TCS*) noexcept {}
