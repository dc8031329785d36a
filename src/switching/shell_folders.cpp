/*
 * Applies ordered registry change plans under HKEY_CURRENT_USER as one all-or-nothing step, using
 * a record file as its journal. RunStep first reads every targeted key and writes each value's
 * prior state (or its absence) to a sealed record in the configuration folder. It then makes the
 * changes in order, and on a refusal puts back the earlier ones newest first. The record is
 * removed only once the step is whole. FinishCutOffStep reads a record left by a cut-off run and
 * puts its values back; the three apply entry points differ only in how a change is made and
 * whether a refusal ends the step.
 */
#include "switching/shell_folders.h"

#include <algorithm>
#include <map>
#include <optional>

#include "catalogue/catalogue_view.h"
#include "catalogue/checked_record.h"
#include "catalogue/shell_folder_backup.h"
#include "switching/shell_restart.h"

namespace velkor {

std::string ShellFoldersValue(const std::string& valueName) { return std::string(kShellFoldersKey) + "\\" + valueName; }

std::string UserShellFoldersValue(const std::string& valueName) {
  return std::string(kUserShellFoldersKey) + "\\" + valueName;
}

// The function captures `ops` by reference, so it must not be called after that object is gone.
FolderTest FolderTestOf(PlatformOps& ops) {
  return [&ops](const std::string& path) { return FolderExists(ops, path); };
}

namespace {

// Both split at the last backslash: "A\B\Desktop" gives key "A\B" and name "Desktop"; with no
// backslash at all, each returns the whole text.
std::string KeyOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }
std::string NameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// DecodeJournal rejects any record whose header differs, so a record under another header is
// treated as damaged.
constexpr char kRecordHeader[] = "VelkorStep 1";

// What one value held before a step; no value when it did not exist.
struct Before {
  std::string key, name;
  std::optional<RegValue> value;
};

struct Journal {
  std::string what;
  std::vector<Before> values;
};

// The first line names the step; then comes one "was" line (key, name, decimal type, data) or one
// "none" line per target, in target order, with each text field hexed.
std::string EncodeJournal(const Journal& journal) {
  std::vector<RecordLine> lines = {{"step", Hex(journal.what)}};
  for (const Before& b : journal.values)
    lines.push_back(b.value
                        ? RecordLine{"was", Hex(b.key), Hex(b.name), std::to_string(b.value->type), Hex(b.value->data)}
                        : RecordLine{"none", Hex(b.key), Hex(b.name)});
  return SealRecord(kRecordHeader, lines);
}

// Any malformed line rejects the whole record rather than giving a partial journal, because
// FinishCutOffStep would otherwise put back only some of the values.
std::optional<Journal> DecodeJournal(const std::string& bytes) {
  const std::optional<Record> record = OpenRecord(bytes);
  if (!record || record->header != kRecordHeader || record->lines.empty()) return std::nullopt;
  const RecordLine& step = record->lines[0];
  const std::optional<std::string> what = step.size() == 2 && step[0] == "step" ? Unhex(step[1]) : std::nullopt;
  if (!what) return std::nullopt;
  Journal journal{*what, {}};
  for (size_t i = 1; i < record->lines.size(); ++i) {
    const RecordLine& line = record->lines[i];
    // Fields 1 and 2 are read only after the line has proven to have 3 or 5 fields.
    const bool was = line.size() == 5 && line[0] == "was";
    if (!was && !(line.size() == 3 && line[0] == "none")) return std::nullopt;
    const std::optional<std::string> key = Unhex(line[1]), name = Unhex(line[2]);
    if (!key || !name) return std::nullopt;
    Before before{*key, *name, std::nullopt};
    if (was) {
      const std::optional<uint32_t> type = DecimalNumber(line[3]);
      const std::optional<std::string> data = Unhex(line[4]);
      if (!type || !data) return std::nullopt;
      before.value = RegValue{*name, *type, *data};
    }
    journal.values.push_back(std::move(before));
  }
  return journal;
}

// Restores the exact type and bytes, or deletes a value that had not existed.
OpResult PutBack(PlatformOps& ops, const Before& before) {
  return before.value ? ops.WriteRegValue(RegRoot::CurrentUser, before.key, *before.value)
                      : ops.DeleteRegValue(RegRoot::CurrentUser, before.key, before.name);
}

std::string RecordFile(const std::string& configRoot) { return configRoot + kJournalFileName; }

using Targets = std::vector<std::pair<std::string, std::string>>;  // key path, value name

// Runs `apply` for change 0, 1, ... of a step on `targets`; a change `apply` reports
// refused which ends the step and puts back what it changed unless refusals are
// passed over.
template <typename Apply>
RegStepResult RunStep(PlatformOps& ops, const StepRecord& record, const Targets& targets, bool passOver, Apply apply) {
  RegStepResult result;
  // Each key is read only once, even when several targets name it, and all reads happen before any
  // change, so the journal holds the state from before the step.
  std::map<std::string, std::vector<RegValue>> keys;
  Journal journal{record.what, {}};
  for (const auto& [key, name] : targets) {
    // A key that cannot be read ends the step before the record is written; `why` stays empty, and
    // StepRefusedText takes that to mean the key could not be read.
    if (!keys.count(key) && !ops.ReadRegValues(RegRoot::CurrentUser, key, keys[key])) {
      result.ok = false;
      result.refused = key + "\\" + name;
      return result;
    }
    const RegValue* value = FindValue(keys[key], name);
    journal.values.push_back({key, name, value ? std::optional<RegValue>(*value) : std::nullopt});
  }
  const std::string file = RecordFile(record.configRoot);
  // The record must exist before the first change; if writing it fails, nothing is changed and
  // `unrecorded` names the file.
  if (const OpResult recorded = ops.ReplaceFileContents(file, EncodeJournal(journal)); !recorded) {
    result.ok = false;
    result.unrecorded = file;
    result.why = ops.ErrorText(recorded.error);
    return result;
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    const OpResult done = apply(i);
    // With `passOver`, a refused change is skipped: `ok` stays true and nothing is put back.
    if (done || passOver) continue;
    result.ok = false;
    result.refused = targets[i].first + "\\" + targets[i].second;
    result.why = ops.ErrorText(done.error);
    // Newest first, so a value changed twice ends as it was before the first change.
    for (size_t undone = i; undone-- > 0;)
      if (!PutBack(ops, journal.values[undone]))
        result.notPutBack.push_back(targets[undone].first + "\\" + targets[undone].second);
    // Changes after the refused one are never tried, so the step either finishes or ends with its
    // earlier changes put back.
    break;
  }
  // Whole: done or put back. What could not be put back is tried again at the next start.
  if (result.notPutBack.empty()) ops.RemoveFile(file);
  return result;
}

Targets TargetsOf(const RegWritePlan& plan) {
  Targets targets;
  for (const RegWrite& write : plan) targets.emplace_back(KeyOf(write.path), NameOf(write.path));
  return targets;
}

}  // namespace

RegStepResult ApplyRegStep(PlatformOps& ops, const RegChangePlan& plan, const StepRecord& record) {
  Targets targets;
  for (const RegChange& change : plan) targets.emplace_back(change.key, change.value.name);
  // A change marked `remove` deletes the value; any other change writes the value with its own
  // type and bytes.
  return RunStep(ops, record, targets, false, [&](size_t i) {
    const RegChange& change = plan[i];
    return change.remove ? ops.DeleteRegValue(RegRoot::CurrentUser, change.key, change.value.name)
                         : ops.WriteRegValue(RegRoot::CurrentUser, change.key, change.value);
  });
}

RegStepResult ApplyRegStep(PlatformOps& ops, const RegWritePlan& plan, const StepRecord& record) {
  return RunStep(ops, record, TargetsOf(plan), false,
                 [&](size_t i) { return ops.WriteRegText(RegRoot::CurrentUser, plan[i].path, plan[i].value); });
}

// A failed write here is neither reported in the result nor put back, so the record is still
// removed at the end.
RegStepResult ApplyRegWrites(PlatformOps& ops, const RegWritePlan& plan, const StepRecord& record) {
  return RunStep(ops, record, TargetsOf(plan), true,
                 [&](size_t i) { return ops.WriteRegText(RegRoot::CurrentUser, plan[i].path, plan[i].value); });
}

void FinishCutOffStep(PlatformOps& ops, const std::string& configRoot) {
  const std::string file = RecordFile(configRoot);
  std::string bytes;
  // A record that cannot be read, which includes the usual case of no record at all, leaves
  // everything as it is.
  if (!ops.ReadWholeFile(file, bytes)) return;
  const std::optional<Journal> journal = DecodeJournal(bytes);
  if (!journal) {
    // Written in one piece, so damaged since: nothing in it can be trusted.
    ops.RemoveFile(file);
    ops.ShowMessage(
        "发现上次未完成的修改记录，但记录已损坏，无法据此恢复，桌面文件夹的设置保持现状。\n"
        "可以用“程序设定”→“还原到切换前的文件夹”找回您原来的文件夹。",
        Buttons::Ok);
    return;
  }
  std::vector<std::string> notPutBack;
  // Every recorded value is put back, including ones the step never reached; those were recorded
  // before any change, so writing them back leaves them as they were.
  for (auto it = journal->values.rbegin(); it != journal->values.rend(); ++it)
    if (!PutBack(ops, *it)) notPutBack.push_back(it->key + "\\" + it->name);
  // The record stays when any value could not be put back, so the next start tries again.
  if (notPutBack.empty()) ops.RemoveFile(file);
  const std::vector<ProcessEntry> processes = ops.ProcessList();
  // The shell is started only when no process in this session has the shell's name, because the
  // cut-off step may have ended it.
  if (std::none_of(processes.begin(), processes.end(),
                   [](const ProcessEntry& p) { return p.ownSession && p.exeName == kShellProcessName; }))
    ops.ShellOpen("open", ShellProgramPath(ops));
  std::string text = "程序上次在“" + journal->what + "”的过程中被中断，修改可能只完成了一部分。\n";
  if (notPutBack.empty()) {
    text += "桌面文件夹的设置已全部恢复到“" + journal->what + "”之前的样子。";
  } else {
    text += "以下值未能恢复到之前的样子，下次启动时会再试一次：";
    for (const std::string& value : notPutBack) text += "\n" + value;
  }
  ops.ShowMessage(text, Buttons::Ok);
}

std::string StepRefusedText(const std::string& what, const RegStepResult& result) {
  // A record that could not be written means nothing was changed, so this message takes precedence
  // over the refusal text.
  if (!result.unrecorded.empty())
    return what + "没有进行：无法写入修改记录“" + result.unrecorded + "”：" + result.why +
           "\n（程序被意外中断时要靠它恢复原样）没有修改任何值。\n桌面已重新启动。";
  std::string text = what + "没有完成：注册表值“" + result.refused + "”" +
                     (result.why.empty() ? "所在的项无法读取。" : "拒绝修改：" + result.why) +
                     "\n本次修改过的值都已恢复原样，桌面已重新启动。";
  if (!result.notPutBack.empty()) {
    text += "\n以下值未能恢复原样，请用“还原到切换前的文件夹”再试一次：";
    for (const std::string& value : result.notPutBack) text += "\n" + value;
  }
  return text;
}

}  // namespace velkor
