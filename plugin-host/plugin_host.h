// The plug-in host as the main window uses it:
//
//   start-up:   QStringList names; PluginLoad(names);  one Tools command per
//               name, tag = its position (the plug-in index)
//   a command:  const std::string path = PluginSettingsPath(index);
//               if (!PlugInDialog(index, path, this)) return;  // cancelled or refused
//               const TPluginRunResult r = PluginExecute(index, path, CS, this);
//               if (!r.Ok) { ErrorDlg(this, r.Message); return; }  // shape kept, no undo state
//               after-run steps, clearing the selection when r.ClearSelection
//   shutdown:   PluginFree();
#pragma once

#include "plugin_dialog.h"
#include "plugin_loader.h"
#include "plugin_run.h"
