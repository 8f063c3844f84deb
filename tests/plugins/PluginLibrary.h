// A delivered plug-in library opened with dlopen from the build's output
// folder, as the editor opens it, and a run of it on a heap shape.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TempDir.h"
#include "TestShape.h"
#include "uPluginDef.h"
#include "utf16_text.h"

namespace quorin::test {

inline std::filesystem::path BuiltPlugin(const std::string& File) {
    return std::filesystem::path(QUORIN_PLUGIN_BUILD_DIR) / File;
}

class PluginLibrary {
public:
    explicit PluginLibrary(const std::string& File)
        : FHandle(dlopen(BuiltPlugin(File).c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!FHandle) return;
        Name = reinterpret_cast<TPluginNameProc>(dlsym(FHandle, PluginNameExport));
        Exec = reinterpret_cast<TPluginExecProc>(dlsym(FHandle, PluginExecExport));
    }
    ~PluginLibrary() {
        if (FHandle) dlclose(FHandle);
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool Loaded() const { return FHandle && Name && Exec; }

    // One run with the settings file Settings on CS, the path handed over as
    // the host hands it.
    void Run(const std::filesystem::path& Settings, TCS& CS) const {
        const std::u16string path = Utf8ToUtf16(Settings.string());
        const char16_t* text = path.c_str();
        Exec(&text, &CS);
    }

    TPluginNameProc Name = nullptr;
    TPluginExecProc Exec = nullptr;

private:
    void* FHandle;
};

// A plug-in, a temporary folder for its settings file and a fresh shape for
// each run.
class PluginRunTest : public ::testing::Test {
protected:
    explicit PluginRunTest(const std::string& File) : lib(File) {}

    void SetUp() override { ASSERT_TRUE(lib.Loaded()) << dlerror(); }

    // A run with the given settings ("Key=Value" lines of section "Setup").
    std::unique_ptr<TCS> RunWith(const std::string& SetupLines) {
        WriteFileText(settings, "[Setup]\n" + SetupLines);
        auto cs = NewGarbageCS();
        lib.Run(settings, *cs);
        return cs;
    }

    PluginLibrary lib;
    TempDir dir;
    std::filesystem::path settings = dir / "plugin.ini";
};

}  // namespace quorin::test
