#pragma once
// Helpers the rows of the card and music screens share: finding a part by name below the row,
// showing or hiding a button, and the price of an item that is not owned yet (coins with
// thousands separators, or videos watched and needed). Stateless.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/data/TableEnums.h"

namespace engine {
class Button;
class Text;
}

class CollectionRow {
public:
    // The component T on the object at path below the row's object; empty (and an error line
    // naming the row) when there is none.
    template <class T>
    static void Find(const engine::Component& row, const std::string& path, engine::Ref<T>& out) {
        engine::Object* o = row.gameObject().FindChild(path);
        T* found = o ? o->GetComponent<T>() : nullptr;
        if (!found) Missing(row, path);
        out = engine::Ref<T>(found);
    }
    static void FindObject(const engine::Component& row, const std::string& path, engine::Ref<engine::Object>& out);
    static void Show(engine::Button* button, bool shown);
    static void Show(engine::Object* object, bool shown);
    // Ad: the video button with "W/R"; Gold: the coin button with the price ("1,200"); Default: none.
    static void ShowPrice(GetCondtion condition, int32_t param, int32_t progress, engine::Button* goldButton,
                          engine::Text* goldCost, engine::Button* adButton, engine::Text* adCost);

private:
    static void Missing(const engine::Component& row, const std::string& path);
};
