/*
 * Compiles the engine's registered shaders in a hidden window, once with their header swapped for
 * GLSL ES 3.00 and once as they are for desktop GL. Bind() must succeed, and each error line the
 * log collected is reported as a failure of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/Shader.h"

namespace {

std::string AsEs(const std::string& source) {
    const std::string desktop = "#version 330 core\n";
    // Searching backwards from position 0 can only match at the start, so this is a prefix check.
    // The header is replaced and not added to, because GLSL wants #version before everything else.
    EXPECT_EQ(source.rfind(desktop, 0), 0u) << "every shader starts with the desktop header line";
    return "#version 300 es\n" + source.substr(desktop.size());
}

// The shaders are written for GL 3.3 core but must compile unchanged, header line aside, as
// GLSL ES 3.00 (phones and WebGL2). Mesa offers a GLES 3 context beside the desktop one.
TEST(ShaderTest, EveryShaderCompilesAsGlslEs300) {
    // The log is kept quiet and emptied first, so errors from earlier tests are not counted here.
    engine::Log::SetQuiet(true);
    engine::Log::ClearErrors();
    {
        engine::HiddenGlWindow window(16, 16, engine::HiddenGlWindow::Api::Gles30);
        if (!window.ok()) GTEST_SKIP() << "no GLES 3.0 context on this machine: " << window.error();
        const auto names = engine::Shader::Names();
        // Without a minimum, an empty list of names would let the loop pass without compiling
        // anything.
        ASSERT_GE(names.size(), 5u);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const engine::Shader* original = engine::Shader::Find(name);
            // The copy lives for one round of the loop, so it is destroyed while the window and
            // its context still exist.
            engine::Shader es(name + " (ES)", AsEs(original->vertexSource()), AsEs(original->fragmentSource()), original->state());
            EXPECT_TRUE(es.Bind());
        }
    }
    for (const std::string& line : engine::Log::ErrorLines()) ADD_FAILURE() << line;
    engine::Log::SetQuiet(false);
}

TEST(ShaderTest, EveryShaderCompilesOnTheDesktop) {
    engine::Log::SetQuiet(true);
    engine::Log::ClearErrors();
    {
        engine::HiddenGlWindow window(16, 16);
        if (!window.ok()) GTEST_SKIP() << "no GL 3.3 context on this machine: " << window.error();
        for (const std::string& name : engine::Shader::Names()) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(engine::Shader::Find(name)->Bind());
        }
    }
    for (const std::string& line : engine::Log::ErrorLines()) ADD_FAILURE() << line;
    engine::Log::SetQuiet(false);
}

}  // namespace
