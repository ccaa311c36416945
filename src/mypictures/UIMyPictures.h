#pragma once
// "My pictures": the player's own pictures as cards in a scrolling list (the picture's name, its
// best grade in stars and its best time), opened from the side menu. The pictures come from the
// data folder's "MyPictures" (read again every time the screen opens) and from files dropped on
// the game's window (in a page: from the file picker behind the header's camera button, and from
// files dropped onto the page); each is made into a puzzle once, on the library's worker, while a bar
// under the title shows how far it has got, and appears in the list when it is ready. A file that
// cannot be made into a puzzle gets a toast naming it and changes nothing else.
//
// A folder may hold thousands of pictures, so the list has a row for every ready picture but a
// card only for the rows in and near its window: cards are made as the list scrolls to them (a
// few milliseconds' worth a frame, the ones nearest the window first) and go once they are far
// out of it, and a finished picture adds only its own card. The rows are placed by the screen
// itself, with the padding and spacing of the list's column layout.
//
// A view of the view stack for the whole run; it shares the collection screens' look and fades.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/collection/UICollectionScreen.h"

namespace engine {
struct PictureModel;
class Object;
class RectTransform;
class Text;
}
class PictureLibrary;

class UIMyPictures : public UICollectionScreen {
    SHARDLANDS_COMPONENT(UIMyPictures)
public:
    engine::Ref<engine::Object> progressRoot;     // the bar and its label, shown while a picture is being made
    engine::Ref<engine::RectTransform> progressFill;
    engine::Ref<engine::Text> progressLabel;
    engine::Ref<engine::Object> emptyRoot;        // what to do when there is no picture yet
    engine::Ref<engine::Object> addButton;        // the system's file picker, where there is one (a page)

    UIMyPictures();
    ~UIMyPictures() override;

    // The folder the pictures are read from; the data folder's "MyPictures" unless a test set another.
    static std::filesystem::path DefaultFolder();
    void SetFolder(std::filesystem::path folder);
    PictureLibrary& Library();

    void UpdateUIAll() override;                  // the rows as the library lists them, in name order
    void OnPlayClick(const std::string& id);      // the play screen with that picture
    void OnRemoveClick(const std::string& id);    // asks first; then the file, its model and its record go
    // The picture's puzzle as a link, with the player's best time to beat: to the clipboard (a
    // toast says so) or the browser's share sheet. Returns the link, "" when none could be made.
    std::string OnShareClick(const std::string& id);
    // A file dropped on the window: copied into the folder and made into a puzzle, with a toast
    // saying so (or why not); from the lobby or its side menu the screen opens to show it.
    void ImportDropped(const std::filesystem::path& file);
    static void OnFileDropped(const std::filesystem::path& file);   // to the registered screen, if any
    void OnAddClick();                            // opens the file picker; the files chosen come as dropped ones
    void Rescan();                                // reads the folder again
    // Keeps a puzzle from a link among the pictures, with `playSeconds` as its best; a toast says
    // so, or why not. Returns the new id, or "" when it could not be kept.
    std::string KeepPuzzle(const engine::PictureModel& model, int playSeconds);
    std::vector<std::string> shownIds() const;    // the pictures the list shows, in order (a row each)

    void LoadFields(const engine::SceneReader& reader) override;

    void ShowView() override;                     // reads the folder again, then the collection screens' show

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;
    void BuildRows() override;
    void Update() override;

private:
    // Where rows go in the list's content: its column layout's padding and spacing, and the
    // template's height. Read once from the layout, which the screen then places itself.
    struct Column {
        float top = 0, bottom = 0, left = 0, right = 0, spacing = 0, rowHeight = 0;
        bool read = false;
    };
    std::filesystem::path m_Folder;
    std::unique_ptr<PictureLibrary> m_Library;
    std::vector<std::string> m_RowIds;                          // the ready pictures in name order: the rows
    std::map<std::string, size_t> m_RowOf;                      // id -> its row
    std::map<std::string, engine::Ref<engine::Object>> m_Cards;
    Column m_Column;

    void SyncRows();                              // the rows follow the library's ready pictures
    void FillWindow();                            // cards for the rows near the window, the far ones gone
    void PlaceCard(engine::Object& card, size_t row) const;
    engine::Object* MakeCard(const std::string& id);
    void ReadColumn();
    void FillRow(engine::Object& row, const std::string& id);
    void ShowPicture(engine::Object& row, const std::filesystem::path& model);
    void UpdateProgress();
    void TellUnusableNames();
};
