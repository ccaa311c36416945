#include "src/ui/ClickSound.h"

#include "engine/scene/SceneFile.h"
#include "src/local/AppSound.h"

void ClickSound::OnClick() {
    if (Sound) AppSound::Shared().PlayOneShot(Sound);
}

void ClickSound::OnPointerClick(engine::PointerEventData&) { OnClick(); }

void ClickSound::LoadFields(const engine::SceneReader& reader) {
    const std::string path = reader.String("Sound");
    // A missing file is logged by the clip loader; the button then stays quiet.
    Sound = path.empty() ? nullptr : engine::AudioClip::Load(path);
}

SHARDLANDS_REGISTER_COMPONENT(ClickSound)
