/*
 * Classifies a plug-in by its type number, runs it on a heap copy of the shape through the
 * progress dialog and a worker chosen by that type, and lets the copy replace the caller's shape
 * only when both the run's fault and PluginOutputFault come back empty. Every refusal returns Ok
 * false with a message naming the plug-in. PluginExecute looks the plug-in's name, type and
 * exports up by its loaded index and hands them to PluginRun.
 */
#include "plugin_run.h"

#include <cmath>
#include <memory>

#include "sim_records.h"
#include "uPlugInDlg.h"
#include "utf16_text.h"

namespace quorin {

// Ranges are inclusive: type 0, 11 or 54 is Unknown, and PluginRun refuses it.
TPluginKind PluginKindOf(int32_t Type) {
    if (Type >= 1 && Type <= 9) return TPluginKind::Generator;
    if (Type == 10) return TPluginKind::Modifier;
    if (Type >= 51 && Type <= 53) return TPluginKind::Simulation;
    return TPluginKind::Unknown;
}

std::string PluginOutputFault(const TCS& CS) {
    if (CS.ScType > SCTYPE_CYLINDER) return "its stitching type " + std::to_string(int(CS.ScType)) + " is unknown";
    const auto inRange = [](int32_t n) { return n >= 2 && n <= CPGridMax; };
    if (!inRange(CS.CPMaxI) || !inRange(CS.CPMaxJ))
        return "its grid of " + std::to_string(CS.CPMaxI) + " x " + std::to_string(CS.CPMaxJ) +
               " points is outside 2 to 257 each way";
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (double v : CS.CP[i][j])
                if (!std::isfinite(v))
                    return "its point at column " + std::to_string(i) + ", row " + std::to_string(j) +
                           " is not a finite number";
    return {};
}

namespace {

std::unique_ptr<TPluginWorker> WorkerOf(int32_t Type, const TPluginExports& Exports, const char16_t* Path, TCS* PCS,
                                        TSimulationEnd* End) {
    // A simulation's end also carries a generator's fault: one place to look.
    switch (Type) {
        case 51:
            return std::make_unique<TWorkerThread51>(Exports, Path, PCS, End);
        case 52:
            return std::make_unique<TWorkerThread52>(Exports, Path, PCS, End);
        case 53:
            return std::make_unique<TWorkerThread53>(Exports, Path, PCS, End);
        default:
            // Only types 1 to 10 reach here, because PluginRun refuses Unknown before calling;
            // they run through the single Exec entry.
            return std::make_unique<TWorkerThread1>(Exports.Exec, Path, PCS, &End->Fault);
    }
}

TPluginRunResult Refused(const QString& Name, const std::string& Why) {
    return {false, false,
            QString("Plug-in \"%1\" can't run on this shape: %2. The shape was left unchanged.")
                .arg(Name, QString::fromStdString(Why))};
}

}  // namespace

TPluginRunResult PluginRun(const QString& Name, int32_t Type, const TPluginExports& Exports, const std::string& Path,
                           TCS& CS, QWidget* Parent) {
    const TPluginKind kind = PluginKindOf(Type);
    // This is checked first, so neither the grid check nor a worker is made for a type the host
    // does not know.
    if (kind == TPluginKind::Unknown) return {false, false, PluginRefusalText};
    // The builders' rings would meet themselves; refused before the plug-in sees anything.
    if (kind == TPluginKind::Simulation)
        if (const std::string fault = SimulationGridFault(CS); !fault.empty()) return Refused(Name, fault);

    // The window's event loop keeps running while the plug-in writes, so the
    // plug-in gets a copy; the caller's shape changes only after the check.
    auto work = std::make_unique<TCS>(CS);
    const std::u16string path = Utf8ToUtf16(Path);
    TSimulationEnd end;
    {
        TPlugInDlg dlg(Parent);
        // The dialog lives only in this block, so it is gone before end and the copy are read.
        dlg.Execute(Type, WorkerOf(Type, Exports, path.c_str(), work.get(), &end));
    }
    // A run fault is reported before the output check, since the copy then holds whatever the
    // plug-in had written.
    if (!end.Fault.empty()) return Refused(Name, end.Fault);
    if (const std::string fault = PluginOutputFault(*work); !fault.empty())
        return {false, false,
                QString("Plug-in \"%1\" returned an unusable shape: %2. The shape was left unchanged.")
                    .arg(Name, QString::fromStdString(fault))};
    CS = *work;
    return {true, kind != TPluginKind::Modifier, {}};
}

TPluginRunResult PluginExecute(int Index, const std::string& Path, TCS& CS, QWidget* Parent) {
    // An index outside the loaded list gets the same text as an unknown type.
    if (!PluginIndexValid(Index)) return {false, false, PluginRefusalText};
    return PluginRun(PluginNames[Index], PluginTypes[Index], PluginExports(Index), Path, CS, Parent);
}

}  // namespace quorin
