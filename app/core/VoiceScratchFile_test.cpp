/*
 * The tests that need a note give it a few known bytes as its recording, then move that recording
 * between the note and a scratch file in a temporary folder. What a load may do depends on the
 * calls before it, so the order of the steps in a test is part of what it checks. Recording shows
 * which bytes the note holds, and comparing NoteBytes shows that a refused load changed nothing.
 */
#include "app/core/VoiceScratchFile.h"

#include "app/core/CanvasTesting.h"
#include "Shared/StoreTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The note's recording, as the scratch file would hold it.
Bytes Recording(Note& note, const TempFolder& folder)
{
    // The export goes to a file of its own, so looking at the recording disturbs neither the
    // scratch file nor its flag.
    const std::string path = folder.Path("check.wav");
    note.ExportVoice(path);
    return ReadFileBytes(path);
}

TEST(VoiceScratchFileTest, RecordingGoesOutAndComesBackChanged)
{
    TempFolder folder;
    auto note = BlankNote();
    WriteFileBytes(folder.Path("in.wav"), Bytes{1, 2, 3, 4, 5});
    ASSERT_TRUE(note->ImportVoice(folder.Path("in.wav")));

    VoiceScratchFile scratch(folder.Path("voice.wav"));
    ASSERT_TRUE(scratch.SaveVoiceToTempFile(*note));
    EXPECT_EQ(ReadFileBytes(scratch.Path()), (Bytes{1, 2, 3, 4, 5}));

    WriteFileBytes(scratch.Path(), Bytes{9, 8, 7}); // the recorder records anew
    // No FileReplaced is needed after the recorder's write: the save left the flag set, and the
    // path is still the same.
    EXPECT_TRUE(scratch.LoadVoiceFromTempFile(*note));
    EXPECT_EQ(Recording(*note, folder), (Bytes{9, 8, 7}));
}

TEST(VoiceScratchFileTest, FileThatCouldNotBeWrittenIsNeverReadBack)
{
    TempFolder folder;
    auto note = BlankNote();
    WriteFileBytes(folder.Path("in.wav"), Bytes{1, 2, 3});
    ASSERT_TRUE(note->ImportVoice(folder.Path("in.wav")));
    const auto before = NoteBytes(*note);

    // The folder "gone" is not created, so the export has nowhere to write.
    VoiceScratchFile scratch(folder.Path("gone/voice.wav"));
    EXPECT_FALSE(scratch.SaveVoiceToTempFile(*note));
    // The failed save cleared the flag a new object starts with, so this load is refused before
    // the file is looked for.
    EXPECT_FALSE(scratch.LoadVoiceFromTempFile(*note));
    EXPECT_EQ(NoteBytes(*note), before);

    // Erasing the recording on purpose: the missing file now means "no recording".
    EXPECT_FALSE(scratch.Remove());
    // An error_code is true when it holds an error, so the false above means success. The missing
    // file counted as replaced, which lets this load through to remove the recording.
    EXPECT_TRUE(scratch.LoadVoiceFromTempFile(*note));
    EXPECT_FALSE(note->HasVoice());
}

TEST(VoiceScratchFileTest, RemoveLeavesAnythingButARegularFileAlone)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("voice.wav"));
    VoiceScratchFile scratch(folder.Path("voice.wav"));
    // True means an error here: a directory is neither missing nor a regular file.
    EXPECT_TRUE(scratch.Remove());
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path()));

    WriteFileBytes(folder.Path("plain.wav"), Bytes{1});
    VoiceScratchFile plain(folder.Path("plain.wav"));
    EXPECT_FALSE(plain.Remove());
    EXPECT_FALSE(std::filesystem::exists(plain.Path()));
}

TEST(VoiceScratchFileTest, WithoutAPathNothingIsTouchedAndTheNoteKeepsItsRecording)
{
    TempFolder folder;
    auto note = BlankNote();
    WriteFileBytes(folder.Path("in.wav"), Bytes{1, 2, 3});
    ASSERT_TRUE(note->ImportVoice(folder.Path("in.wav")));
    const auto before = NoteBytes(*note);

    VoiceScratchFile scratch("");
    // Loading comes before any save on purpose: the flag is still set from construction, so only
    // the check for an empty path can refuse it.
    EXPECT_FALSE(scratch.LoadVoiceFromTempFile(*note));
    EXPECT_FALSE(scratch.SaveVoiceToTempFile(*note));
    // The error is returned before FileReplaced is reached, and the load that follows must fail as
    // well.
    EXPECT_TRUE(scratch.Remove());
    EXPECT_FALSE(scratch.LoadVoiceFromTempFile(*note));
    EXPECT_EQ(NoteBytes(*note), before);
}

TEST(VoiceScratchFileTest, AFileNamedAnewIsNotReadBackBeforeItIsWritten)
{
    TempFolder folder;
    auto note = BlankNote();
    WriteFileBytes(folder.Path("in.wav"), Bytes{1, 2, 3});
    ASSERT_TRUE(note->ImportVoice(folder.Path("in.wav")));
    VoiceScratchFile scratch(folder.Path("voice.wav"));
    ASSERT_TRUE(scratch.SaveVoiceToTempFile(*note));

    // Something else lies at the newly named path: it is not the note's recording.
    WriteFileBytes(folder.Path("other.wav"), Bytes{7});
    // The new path clears the flag left by the save, so the 7 lying there does not reach the note.
    scratch.SetPath(folder.Path("other.wav"));
    EXPECT_FALSE(scratch.LoadVoiceFromTempFile(*note));
    EXPECT_EQ(Recording(*note, folder), (Bytes{1, 2, 3}));
    // This save overwrites the 7 with the note's own bytes, and from then on the file may be read
    // back.
    ASSERT_TRUE(scratch.SaveVoiceToTempFile(*note));
    EXPECT_TRUE(scratch.LoadVoiceFromTempFile(*note));
    EXPECT_EQ(Recording(*note, folder), (Bytes{1, 2, 3}));
}

TEST(VoiceScratchFileTest, OnlyAPlainFileNameKeepsTheFileInTheInstallFolder)
{
    // Dots are refused only when the name has nothing else, so "..wav" passes. "C:TempNote.wav"
    // has no slash and fails on its colon, and the line feed fails as a character below 0x20.
    const struct {
        std::u16string_view name;
        bool plain;
    } cases[] = {
        {u"TempNote.wav", true},
        {u"..wav", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"..\\..\\Windows\\Chime.wav", false},
        {u"Voice\\TempNote.wav", false},
        {u"Voice/TempNote.wav", false},
        {u"\\Windows\\Chime.wav", false},
        {u"C:TempNote.wav", false},
        {u"Temp\nNote.wav", false},
    };
    // The names are plain ASCII, so narrowing them character by character for the message loses
    // nothing.
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << std::string(c.name.begin(), c.name.end());
}

} // namespace
