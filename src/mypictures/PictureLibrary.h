#pragma once
// The player's own pictures: the PNG, JPEG and SVG files in one folder (the data folder's
// "MyPictures"), each made once into a picture model kept beside it in the folder's ".models"
// (NAME.gltf, with NAME.source holding the size and time of the file it was made from, so a
// changed file is made again). Making a model takes a moment, so it runs on a worker of the
// library's own (engine::Worker: a thread on the desktop, slices between frames in a page), one
// file after the other, in short steps; the game's thread asks with Poll() what has finished. A file that cannot be made into a puzzle is reported once, by name, with the reason,
// and is left alone until it changes.
//
// Files are only ever read as pictures: nothing in the folder is run or handed to another program.
#include <cstdint>
#include <deque>
#include <map>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Worker.h"

namespace engine {
struct PictureModel;
}

struct MyPicture {
    enum class State { Waiting, Converting, Ready, Failed };
    std::string id;                  // the file's name in the folder ("beach.jpg")
    std::filesystem::path source;    // the picture file
    std::filesystem::path model;     // its model in .models
    State state = State::Waiting;
    std::string error;               // why it failed (Failed only)
};

class PictureLibrary {
public:
    // What Poll() hands back: a picture that became playable or one that failed.
    struct Event {
        std::string id;
        bool ok = false;
        std::string error;
        bool retry = false;   // failed writing (a full disk): tried again at the next Scan
    };
    static constexpr const char* kFolderName = "MyPictures";
    static constexpr const char* kModelFolder = ".models";
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;    // a picture file larger than this is refused
    static constexpr int kTriangles = 250;                   // the game's own pictures' budget

    // The platform's worker unless one is given (tests give a sliced one to step by hand).
    explicit PictureLibrary(std::filesystem::path folder, std::unique_ptr<engine::Worker> worker = nullptr);
    ~PictureLibrary();                                       // waits for the conversion under way
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    const std::filesystem::path& folder() const { return m_Folder; }
    static bool IsPictureFile(const std::filesystem::path& file);   // .png, .jpg, .jpeg or .svg, any case
    // The name the player sees: the file's name without its extension, as valid text (a name that
    // is not UTF-8, as old cameras and zip files leave them, is shown as near as can be). The id
    // stays the file's own name, so the file can always be played and removed.
    static std::string DisplayName(const std::string& id);

    // Reads the folder again: new and changed files are queued for conversion, files that are
    // gone leave the list. Creates the folder when it is missing.
    void Scan();
    // On the game's thread: takes what the worker has finished since the last call.
    std::vector<Event> Poll();
    // Picture files whose names no picture may have (a line break, a tab or another control
    // character): each named once, so the player can rename it.
    std::vector<std::string> TakeUnusableNames();
    const std::vector<MyPicture>& pictures() const { return m_Pictures; }   // in name order
    const MyPicture* Find(const std::string& id) const;

    bool busy() const;                                       // a file waits or is being made
    int pending() const;                                     // files waiting or under way
    std::string converting() const;                          // the file being made, "" when none
    float progress() const;                                  // of that file, 0..1

    // Copies a picture from anywhere into the folder (a free name is found when the name is
    // taken) and queues it. The file is opened only to be copied. Returns the new id, or nullopt
    // with *error.
    std::optional<std::string> Import(const std::filesystem::path& file, std::string* error);
    // Keeps a puzzle that came without a picture (from a link): its triangles drawn as an SVG file
    // in the folder, named after the puzzle (a free name is found), with the puzzle itself as the
    // file's model, so it plays exactly as it came. Returns the new id, or nullopt with *error.
    std::optional<std::string> AddPuzzle(const engine::PictureModel& model, std::string* error);
    // Deletes the picture's file and model. False with *error when the file stays.
    bool Remove(const std::string& id, std::string* error);

    // Makes one model from one file at once (the worker does the same in steps). False with *error.
    // `progress` hears 0..1 as the work goes on.
    // `writeFailed` (when given) says the picture was made but could not be written (a full disk).
    static bool Convert(const std::filesystem::path& source, const std::filesystem::path& model, const std::string& name,
                        const std::function<void(float)>& progress, std::string* error, bool* writeFailed = nullptr);
    static bool WriteModel(const engine::PictureModel& result, const std::filesystem::path& model, std::string* error,
                           bool* writeFailed = nullptr);
    static std::string SourceStamp(const std::filesystem::path& source);   // "size mtime", "" when unreadable

private:
    struct Job {
        std::string id;
        std::filesystem::path source, model, stamp;
        std::string sourceStamp;
    };
    struct Done {
        Job job;
        bool ok = false;
        std::string error;
        bool retry = false;
    };

    std::filesystem::path m_Folder;
    std::vector<MyPicture> m_Pictures;
    std::map<std::string, std::string> m_FailedStamps;   // id -> the stamp of the file that failed
    std::vector<std::string> m_UnusableNames;            // found by Scan, not yet taken
    std::vector<std::string> m_ToldUnusable;             // named once already

    struct Running;                   // the job under way, on the worker

    mutable std::mutex m_Mutex;
    std::deque<Job> m_Queue;          // guarded by m_Mutex, as are the four below
    std::vector<Done> m_Done;
    std::string m_Current;
    float m_Progress = 0.0f;
    bool m_Stop = false;
    std::unique_ptr<engine::Worker> m_Worker;   // last: it goes first, waiting for the step under way

    std::filesystem::path ModelFile(const std::string& id) const;
    std::filesystem::path StampFile(const std::string& id) const;
    bool Queued(const std::string& id) const;   // waiting or under way (m_Mutex held)
    std::optional<std::string> FreeId(std::string stem, const std::string& ext) const;   // cleaned, " (2)" when taken
    void Enqueue(Job job);
    bool Work(Running& running);      // one step on the worker; false when that job is over
};
