/*
 * Helpers for list rows: they look up children by path, switch buttons and objects, and write the
 * price. A missing child is logged and leaves a null reference, and the show helpers skip null, so
 * an incomplete row still shows the rest.
 */
#include "src/collection/CollectionRow.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/UtilString.h"

void CollectionRow::Missing(const engine::Component& row, const std::string& path) {
    engine::Log::Error(std::string(row.TypeName()) + " " + row.gameObject().name() + ": no " + path + " below the row");
}

void CollectionRow::FindObject(const engine::Component& row, const std::string& path, engine::Ref<engine::Object>& out) {
    engine::Object* o = row.gameObject().FindChild(path);
    if (!o) Missing(row, path);
    // Written even when nothing was found, so out never keeps an earlier object.
    out = engine::Ref<engine::Object>(o);
}

void CollectionRow::Show(engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void CollectionRow::Show(engine::Object* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Only switches a button on, never off, so the caller must hide both beforehand. An Ad price with
// progress 1 and param 3 reads "1/3".
void CollectionRow::ShowPrice(GetCondtion condition, int32_t param, int32_t progress, engine::Button* goldButton,
                              engine::Text* goldCost, engine::Button* adButton, engine::Text* adCost) {
    switch (condition) {
        case GetCondtion::Ad:
            Show(adButton, true);
            if (adCost) adCost->SetText(std::to_string(progress) + "/" + std::to_string(param));
            break;
        case GetCondtion::Gold:
            Show(goldButton, true);
            if (goldCost) goldCost->SetText(UtilString::GetComma(param));
            break;
        case GetCondtion::Default:
            break;
    }
}
