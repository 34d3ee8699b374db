#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace grelo::drive {

class Session;
class Words;

/// Plays journey scripts. The first line that goes wrong is thrown as a `Failure` that says where it stands.
class ScriptPlayer {
public:
    ScriptPlayer(Session& session, std::filesystem::path outDir) : session_(session), outDir_(std::move(outDir)) {}

    void playFile(const std::filesystem::path& file);
    /// `name` is for messages; included files are looked for in `folder`.
    void play(std::istream& script, const std::string& name, const std::filesystem::path& folder);

private:
    void playLine(Words& words, const std::filesystem::path& folder);

    Session& session_;
    std::filesystem::path outDir_;
    int depth_ = 0;
};

} // namespace grelo::drive
