// The tool's command line: every option read, every mistake named.
#include <gtest/gtest.h>

#include "tools/picture/PictureToolArgs.h"

using picture::PictureToolArgs;

namespace {

TEST(PictureToolArgsTest, ReadsEveryConversionOption) {
    std::string error;
    // Parse gets the arguments without the program's name. The input picture is the one plain
    // argument, while --preview-edges and --verbose take no value, so a parser that gave them one
    // would swallow the argument after them.
    const auto args = PictureToolArgs::Parse({"in/fox.svg", "-o", "out/fox.gltf", "--triangles", "300", "--seed", "9",
                                              "--angles", "10,-20.5,30", "--depth", "0.4", "--size", "256",
                                              "--preview", "p.png", "--preview-edges", "--verbose"}, &error);
    // Fatal on failure, because the lines below dereference args; the parser's own message is
    // printed with it.
    ASSERT_TRUE(args) << error;
    EXPECT_EQ(args->input, "in/fox.svg");
    EXPECT_EQ(args->output, "out/fox.gltf");
    EXPECT_EQ(args->triangles, 300);
    EXPECT_EQ(args->seed, 9u);
    ASSERT_TRUE(args->angles);
    EXPECT_EQ(*args->angles, glm::vec3(10.0f, -20.5f, 30.0f));
    // The comparison is exact, so the text must end up as the same float as the literal 0.4f. A
    // double holding 0.4 would not compare equal.
    EXPECT_EQ(args->depth, 0.4f);
    EXPECT_EQ(args->size, 256);
    EXPECT_EQ(args->preview, "p.png");
    EXPECT_TRUE(args->previewEdges);
    EXPECT_TRUE(args->verbose);
    EXPECT_EQ(args->name, "fox") << "the name defaults to the output's";
}

TEST(PictureToolArgsTest, DefaultsAndSheetMode) {
    // A caller that does not want the message may pass a null error pointer, at least when the
    // arguments are good.
    const auto plain = PictureToolArgs::Parse({"a.png", "-o", "b.gltf", "--name", "kite"}, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->triangles, 250);
    EXPECT_FALSE(plain->angles);
    EXPECT_EQ(plain->depth, 0.5f);
    EXPECT_EQ(plain->name, "kite");

    // Sheet mode needs neither an input picture nor -o. Plain arguments become models in the order
    // given, and the 5 is used up as the value of --columns rather than taken for a model.
    const auto sheet = PictureToolArgs::Parse({"--sheet", "s.png", "--columns", "5", "a.gltf", "b.gltf"}, nullptr);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sheet, "s.png");
    EXPECT_EQ(sheet->columns, 5);
    EXPECT_EQ(sheet->models, (std::vector<std::string>{"a.gltf", "b.gltf"}));
}

TEST(PictureToolArgsTest, MistakesAreNamed) {
    struct Case { std::vector<std::string> args; std::string error; };
    // 1 and 5001 lie just outside the range 2 to 5000, and 99999999999 does not fit a 32-bit int,
    // so it must be refused rather than wrapped. A seed of -3 would become 4294967293 if it were
    // simply turned into 32-bit unsigned. The nan and inf rows matter because the standard number
    // readers accept those words as numbers, so a check for trailing text alone lets them through.
    const Case cases[] = {
        {{}, "no input picture given"},
        {{"a.svg"}, "no output file given (-o OUTPUT.gltf)"},
        {{"a.svg", "b.svg", "-o", "x.gltf"}, "give one input picture, not several"},
        {{"a.svg", "-o"}, "-o needs a file"},
        {{"a.svg", "-o", "x.gltf", "--triangles", "many"}, "--triangles needs a whole number from 2 to 5000"},
        {{"a.svg", "-o", "x.gltf", "--triangles", "1"}, "--triangles needs a whole number from 2 to 5000"},
        {{"a.svg", "-o", "x.gltf", "--triangles", "5001"}, "--triangles needs a whole number from 2 to 5000"},
        {{"a.svg", "-o", "x.gltf", "--triangles", "99999999999"}, "--triangles needs a whole number from 2 to 5000"},
        {{"a.svg", "-o", "x.gltf", "--seed", "-3"}, "--seed needs a whole number of 0 or more"},
        {{"a.svg", "-o", "x.gltf", "--angles", "1,2"}, "--angles needs X,Y,Z in degrees, not \"1,2\""},
        {{"a.svg", "-o", "x.gltf", "--angles", "1,x,3"}, "--angles needs X,Y,Z in degrees, not \"1,x,3\""},
        {{"a.svg", "-o", "x.gltf", "--angles", "nan,0,0"}, "--angles needs X,Y,Z in degrees, not \"nan,0,0\""},
        {{"a.svg", "-o", "x.gltf", "--angles", "0,inf,0"}, "--angles needs X,Y,Z in degrees, not \"0,inf,0\""},
        {{"a.svg", "-o", "x.gltf", "--depth", "-1"}, "--depth needs a finite number of 0 or more"},
        {{"a.svg", "-o", "x.gltf", "--depth", "nan"}, "--depth needs a finite number of 0 or more"},
        {{"a.svg", "-o", "x.gltf", "--depth", "inf"}, "--depth needs a finite number of 0 or more"},
        {{"a.svg", "-o", "x.gltf", "--size", "8"}, "--size needs a number of pixels from 16 to 4096"},
        {{"a.svg", "-o", "x.gltf", "--frobnicate"}, "unknown option --frobnicate"},
        {{"--sheet", "s.png"}, "--sheet needs at least one model file"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot make this one
        // pass.
        std::string error;
        EXPECT_FALSE(PictureToolArgs::Parse(c.args, &error));
        // The whole text is compared, so a change of wording in the parser has to be made here as
        // well.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
