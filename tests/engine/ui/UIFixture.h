#pragma once
// A UI on a fresh engine: one canvas scaled from 1080 x 1920, elements made in code, the layout and
// event pass hooked into the frame, and taps and drags fed as a finger would, one frame per step.
#include <gtest/gtest.h>

#include <string>

#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UISystem.h"

class UIFixture : public EngineFixture {
protected:
    engine::EventSystem events;
    std::unique_ptr<engine::UISystem> ui;
    engine::Object* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        ui = std::make_unique<engine::UISystem>(engine, nullptr, events);
        canvasObject = engine::Object::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        SetScreen(1080, 1920);
    }
    void TearDown() override {
        ui.reset();
        engine::Resources::Main().Reset();
        EngineFixture::TearDown();
    }

    void SetScreen(int w, int h) {
        engine.input().SetScreenSize(w, h);
        engine::UILayout::Run(w, h);
    }
    void Layout() { engine::UILayout::Run(engine.input().screenWidth(), engine.input().screenHeight()); }

    // An element with a rect; `image` adds an Image so it takes hits.
    engine::RectTransform* Element(const std::string& name, engine::Object* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 position = {0, 0}, bool image = false) {
        engine::Object* o = engine::Object::Create(name, parent ? parent : canvasObject);
        auto* r = o->AddComponent<engine::RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->sizeDelta = sizeDelta;
        r->anchoredPosition = position;
        if (image) o->AddComponent<engine::Image>();
        Layout();
        return r;
    }
    // A centred box of the given size and position with an Image.
    engine::RectTransform* Box(const std::string& name, engine::Object* parent, glm::vec2 size, glm::vec2 position = {0, 0}) {
        return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position, true);
    }

    // Input for the next frame, then the frame.
    void FrameWith(void (*feed)(engine::Input&, glm::vec2), glm::vec2 p) {
        engine.input().BeginFrame();
        feed(engine.input(), p);
        engine.Step(kStep);
    }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.input().BeginFrame();
            engine.Step(kStep);
        }
    }
    void Down(glm::vec2 p) { FrameWith([](engine::Input& in, glm::vec2 q) { in.PointerDown(q); }, p); }
    void MoveTo(glm::vec2 p) { FrameWith([](engine::Input& in, glm::vec2 q) { in.PointerMove(q); }, p); }
    void Up(glm::vec2 p) { FrameWith([](engine::Input& in, glm::vec2 q) { in.PointerUp(q); }, p); }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }
    // A finger drag from a to b over `frames` frames, then released at b.
    void Drag(glm::vec2 a, glm::vec2 b, int frames) {
        Down(a);
        for (int i = 1; i <= frames; ++i) MoveTo(a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
        Up(b);
    }
};
