#include "src/mypictures/PictureLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/JsonText.h"
#include "engine/core/Paths.h"
#include "engine/model/PictureModelWriter.h"
#include "src/user/MyPictures.h"
#include "tools/picture/PictureSvg.h"
#include "tools/picture/PlayerPicture.h"

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A stamp file, 256 bytes at most: what the scan reads once per picture, so a plain read.
std::string ReadSmallFile(const fs::path& file) {
    std::string text, error;
    std::string bytes;
    if (engine::ReadRegularFile(file, 256, bytes, error) == engine::FileReadResult::Ok) text = std::move(bytes);
    return text;
}
}  // namespace

struct PictureLibrary::Running {
    bool started = false;
    Job job;
    std::unique_ptr<picture::PlayerPicture::Conversion> conversion;
};

PictureLibrary::PictureLibrary(fs::path folder, std::unique_ptr<engine::Worker> worker)
    : m_Folder(std::move(folder)), m_Worker(worker ? std::move(worker) : engine::Worker::Make()) {}

PictureLibrary::~PictureLibrary() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
        m_Queue.clear();
    }
    m_Worker.reset();
}

bool PictureLibrary::IsPictureFile(const fs::path& file) {
    const std::string ext = Lower(file.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".svg";
}

fs::path PictureLibrary::ModelFile(const std::string& id) const { return m_Folder / kModelFolder / (id + ".gltf"); }
fs::path PictureLibrary::StampFile(const std::string& id) const { return m_Folder / kModelFolder / (id + ".source"); }

std::string PictureLibrary::SourceStamp(const fs::path& source) {
    std::error_code ec;
    const auto size = fs::file_size(source, ec);
    if (ec) return "";
    const auto time = fs::last_write_time(source, ec);
    if (ec) return "";
    return std::to_string(size) + " " + std::to_string(static_cast<long long>(time.time_since_epoch().count()));
}

std::string PictureLibrary::DisplayName(const std::string& id) { return engine::NearestUtf8(fs::path(id).stem().string()); }

const MyPicture* PictureLibrary::Find(const std::string& id) const {
    // The pointer goes into m_Pictures, so it is good only until the next Scan or Remove changes
    // the vector.
    for (const auto& p : m_Pictures)
        if (p.id == id) return &p;
    return nullptr;
}

void PictureLibrary::Scan() {
    std::error_code ec;
    fs::create_directories(m_Folder / kModelFolder, ec);
    // The models there are, in one pass over their folder rather than a look per picture.
    std::set<std::string> models;
    for (const auto& entry : fs::directory_iterator(m_Folder / kModelFolder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".gltf") == 0) models.insert(name.substr(0, name.size() - 5));
    }
    std::vector<MyPicture> found;
    for (const auto& entry : fs::directory_iterator(m_Folder, ec)) {
        std::error_code fe;
        if (!entry.is_regular_file(fe) || fe) continue;   // folders and links to folders are no pictures
        const fs::path file = entry.path();
        const std::string id = file.filename().string();
        if (!IsPictureFile(file)) continue;
        if (!MyPictures::IsValidId(id)) {
            const bool control = std::any_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
            if (control && std::find(m_ToldUnusable.begin(), m_ToldUnusable.end(), id) == m_ToldUnusable.end()) {
                m_ToldUnusable.push_back(id);
                m_UnusableNames.push_back(id);
            }
            continue;
        }
        MyPicture p;
        p.id = id;
        p.source = file;
        p.model = ModelFile(id);
        const std::string stamp = SourceStamp(file);
        auto failed = m_FailedStamps.find(id);
        if (failed != m_FailedStamps.end() && failed->second == stamp) {
            p.state = MyPicture::State::Failed;
            if (const MyPicture* old = Find(id)) p.error = old->error;
        } else if (models.count(id) && ReadSmallFile(StampFile(id)) == stamp) {
            p.state = MyPicture::State::Ready;
        } else {
            bool queued;
            {
                std::lock_guard lock(m_Mutex);
                queued = Queued(id);
            }
            p.state = MyPicture::State::Waiting;
            if (!queued) Enqueue({id, file, p.model, StampFile(id), stamp});
        }
        found.push_back(std::move(p));
    }
    std::sort(found.begin(), found.end(), [](const MyPicture& a, const MyPicture& b) { return a.id < b.id; });
    m_Pictures = std::move(found);
}

std::vector<std::string> PictureLibrary::TakeUnusableNames() { return std::exchange(m_UnusableNames, {}); }

bool PictureLibrary::Queued(const std::string& id) const {
    if (m_Current == id) return true;
    return std::any_of(m_Queue.begin(), m_Queue.end(), [&id](const Job& j) { return j.id == id; });
}

void PictureLibrary::Enqueue(Job job) {
    {
        std::lock_guard lock(m_Mutex);
        m_Queue.push_back(std::move(job));
    }
    // One job of the worker per file queued; each takes the file at the front when it starts (a
    // file removed meanwhile leaves a job with nothing to do).
    auto running = std::make_shared<Running>();
    m_Worker->Post([this, running] { return Work(*running); });
}

std::vector<PictureLibrary::Event> PictureLibrary::Poll() {
    std::vector<Done> done;
    std::string current;
    {
        std::lock_guard lock(m_Mutex);
        done.swap(m_Done);
        current = m_Current;
    }
    std::vector<Event> events;
    for (Done& d : done) {
        auto it = std::find_if(m_Pictures.begin(), m_Pictures.end(), [&d](const MyPicture& p) { return p.id == d.job.id; });
        // A file that failed is left alone until it changes; one that could not be written (a full
        // disk) is tried again at the next scan.
        if (d.ok || d.retry) m_FailedStamps.erase(d.job.id);
        else m_FailedStamps[d.job.id] = d.job.sourceStamp;
        if (it == m_Pictures.end()) {
            // Removed while it was being made: what the worker wrote goes too.
            std::error_code ignored;
            if (!fs::exists(d.job.source, ignored)) {
                fs::remove(d.job.model, ignored);
                fs::remove(d.job.stamp, ignored);
            }
            continue;
        }
        it->state = d.ok ? MyPicture::State::Ready : MyPicture::State::Failed;
        it->error = d.error;
        events.push_back({d.job.id, d.ok, d.error, d.retry});
    }
    for (auto& p : m_Pictures)
        if (p.state == MyPicture::State::Waiting && p.id == current) p.state = MyPicture::State::Converting;
    return events;
}

bool PictureLibrary::busy() const { return pending() > 0; }

int PictureLibrary::pending() const {
    std::lock_guard lock(m_Mutex);
    // Results that Poll has not taken yet count too, so busy stays true until the caller has seen
    // them. Two queued, one being made and one finished give 2 + 1 + 1 = 4.
    return static_cast<int>(m_Queue.size()) + (m_Current.empty() ? 0 : 1) + static_cast<int>(m_Done.size());
}

std::string PictureLibrary::converting() const {
    std::lock_guard lock(m_Mutex);
    return m_Current;
}

float PictureLibrary::progress() const {
    std::lock_guard lock(m_Mutex);
    return m_Progress;
}

bool PictureLibrary::Work(Running& r) {
    if (!r.started) {
        std::lock_guard lock(m_Mutex);
        if (m_Stop || m_Queue.empty()) return false;
        r.job = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_Current = r.job.id;
        m_Progress = 0.0f;
        r.started = true;
        return true;
    }
    std::string error;
    bool ok = false, writeFailed = false, more = false;
    // Nothing thrown while a file is made leaves the worker: it is that picture's failure,
    // reported like any other.
    try {
        if (!r.conversion)
            r.conversion = std::make_unique<picture::PlayerPicture::Conversion>(r.job.source, DisplayName(r.job.id), kTriangles);
        if (r.conversion->Step()) {
            more = true;
        } else {
            error = r.conversion->error();
            ok = r.conversion->result().has_value() && WriteModel(*r.conversion->result(), r.job.model, &error, &writeFailed);
        }
    } catch (const std::exception& e) {
        error = std::string("the picture could not be made: ") + engine::NearestUtf8(e.what());
    } catch (...) {
        error = "the picture could not be made";
    }
    if (more) {
        // The game's thread reads the progress while the conversion writes it.
        std::lock_guard lock(m_Mutex);
        m_Progress = r.conversion->progress();
        return !m_Stop;
    }
    r.conversion.reset();
    if (ok) {
        // The stamp names the file the model was made from; written last, so a cut-off run
        // leaves no stamp and the picture is made again.
        std::string stampError;
        if (!engine::WriteFileAtomic(r.job.stamp, r.job.sourceStamp, &stampError)) {
            ok = false;
            writeFailed = true;
            error = stampError;
        }
    }
    std::lock_guard lock(m_Mutex);
    m_Current.clear();
    m_Progress = 0.0f;
    if (!m_Stop) m_Done.push_back({std::move(r.job), ok, std::move(error), !ok && writeFailed});
    return false;
}

bool PictureLibrary::Convert(const fs::path& source, const fs::path& model, const std::string& name,
                             const std::function<void(float)>& progress, std::string* error, bool* writeFailed) {
    const std::optional<engine::PictureModel> result = picture::PlayerPicture::Convert(source, name, progress, error, kTriangles);
    if (!result || !WriteModel(*result, model, error, writeFailed)) return false;
    if (progress) progress(1.0f);
    return true;
}

bool PictureLibrary::WriteModel(const engine::PictureModel& result, const fs::path& model, std::string* error,
                                bool* writeFailed) {
    std::error_code ec;
    fs::create_directories(model.parent_path(), ec);
    std::string why;
    if (!engine::WriteFileAtomic(model, engine::PictureModelWriter::ToText(result), &why)) {
        if (error) *error = why;
        if (writeFailed) *writeFailed = true;
        return false;
    }
    return true;
}

std::optional<std::string> PictureLibrary::Import(const fs::path& file, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return fail("it is not a file");
    if (!IsPictureFile(file)) return fail("only PNG, JPEG and SVG pictures can become puzzles");
    const auto bytes = fs::file_size(file, ec);
    if (ec) return fail("the file cannot be read");
    if (bytes > kMaxFileBytes) return fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    fs::create_directories(m_Folder, ec);
    const std::optional<std::string> free = FreeId(file.stem().string(), Lower(file.extension().string()));
    if (!free) return fail("there is no free name for it in the folder");
    const std::string id = *free;
    const fs::path target = m_Folder / id;
    const fs::path part = m_Folder / kModelFolder / (id + ".copying");
    fs::create_directories(part.parent_path(), ec);
    fs::copy_file(file, part, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        fs::remove(part, ec);
        return fail("it could not be copied: " + ec.message());
    }
    fs::rename(part, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return fail("it could not be copied: " + ec.message());
    }
    Scan();
    return id;
}

// The name kept is the file's own, cleaned of anything a folder name could not hold; a name taken
// already gets " (2)", " (3)", ... before its extension.
std::optional<std::string> PictureLibrary::FreeId(std::string stem, const std::string& ext) const {
    for (char& c : stem)
        if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':' || c == 0x7f) c = '_';
    while (!stem.empty() && stem.front() == '.') stem.erase(stem.begin());
    if (stem.empty()) stem = "picture";
    if (stem.size() > 200) stem.resize(200);
    std::error_code ec;
    std::string id = stem + ext;
    for (int n = 2; fs::exists(m_Folder / id, ec) && n < 10000; ++n) id = stem + " (" + std::to_string(n) + ")" + ext;
    if (fs::exists(m_Folder / id, ec)) return std::nullopt;
    return id;
}

std::optional<std::string> PictureLibrary::AddPuzzle(const engine::PictureModel& model, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (model.triangles.empty()) return fail("the puzzle has no pieces");
    std::error_code ec;
    fs::create_directories(m_Folder / kModelFolder, ec);
    const std::optional<std::string> id = FreeId(model.name, ".svg");
    if (!id) return fail("there is no free name for it in the folder");
    // The model first and the stamp last: a run cut short in between leaves a picture that is
    // made into a puzzle again from its drawing, never a stamp without its model.
    std::string why;
    if (!engine::WriteFileAtomic(ModelFile(*id), engine::PictureModelWriter::ToText(model), &why) ||
        !engine::WriteFileAtomic(m_Folder / *id, picture::PictureSvgText(model), &why))
        return fail(why);
    if (!engine::WriteFileAtomic(StampFile(*id), SourceStamp(m_Folder / *id), &why)) return fail(why);
    Scan();
    return id;
}

bool PictureLibrary::Remove(const std::string& id, std::string* error) {
    if (!MyPictures::IsValidId(id)) {
        if (error) *error = "no such picture";
        return false;
    }
    {
        std::lock_guard lock(m_Mutex);
        // A waiting job is withdrawn before its file goes. One already being converted cannot be;
        // Poll deletes its output once the picture is gone from both the list and the folder.
        m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(), [&id](const Job& j) { return j.id == id; }), m_Queue.end());
    }
    std::error_code ec;
    // Removing a file that is already gone sets no error, so its model, stamp and list entry are
    // still cleared away.
    fs::remove(m_Folder / id, ec);
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    std::error_code ignored;
    fs::remove(ModelFile(id), ignored);
    fs::remove(StampFile(id), ignored);
    m_FailedStamps.erase(id);
    m_Pictures.erase(std::remove_if(m_Pictures.begin(), m_Pictures.end(), [&id](const MyPicture& p) { return p.id == id; }),
                     m_Pictures.end());
    return true;
}
