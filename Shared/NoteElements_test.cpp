/*
 * Checks how a note's titles, body texts, labels and voice recording are stored, replaced and
 * removed. Many tests build a note from hand-made bytes, make one change and compare the whole
 * buffer, so stray writes show up as well as wrong results. Others read an element stored behind
 * the changed one, which works only while the walk from element to element is intact. The voice
 * tests also move recordings between the note and files in a temporary folder, including files
 * that cannot be removed, read or fully written.
 */
#include "Shared/Note.h"

#include "Shared/RecordStore.h"
#include "Shared/StoreTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The length counts the wave bytes alone, not its own four bytes.
Bytes VoiceElement(const Bytes& wave)
{
    return Element(18, Cat({U32(static_cast<uint32_t>(wave.size())), wave}));
}

TEST(NoteTextTest, SettingATitleRetiresTheOldOneInPlace)
{
    auto note = NoteOf(DefaultNoteHeader());
    ASSERT_TRUE(note->SetNoteString(NoteElementTag::NoteTitle, u"abcdefgh"));
    EXPECT_EQ(BytesOf(*note), Cat({DefaultNoteHeader(), TextElement(6, u"abcdefgh")}));

    ASSERT_TRUE(note->SetNoteString(NoteElementTag::NoteTitle, u"second"));
    ASSERT_TRUE(note->SetNoteString(NoteElementTag::NoteTitle, u""));
    // Replaced titles keep their place and bytes; only their tag turns from 6 to 9. The newest is
    // appended at the end.
    EXPECT_EQ(BytesOf(*note), Cat({DefaultNoteHeader(), TextElement(9, u"abcdefgh"),
                                   TextElement(9, u"second"), TextElement(6, u"")}));
    // An empty title is a stored text, unlike the body text, which was never set and gives
    // nullopt.
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), u"");
    EXPECT_FALSE(note->GetNoteString(NoteElementTag::BodyText));
}

TEST(NoteTextTest, NoTextRetiresWithoutReplacing)
{
    auto note = NoteOf(Cat({DefaultNoteHeader(), TextElement(8, u"body")}));
    // False is the expected answer here although the text is retired, as the next check shows.
    EXPECT_FALSE(note->SetNoteString(NoteElementTag::BodyText, std::nullopt));
    EXPECT_EQ(BytesOf(*note), Cat({DefaultNoteHeader(), TextElement(9, u"body")}));
}

TEST(NoteTextTest, TextsTooLongForTheirLengthFieldAreRefusedUnchanged)
{
    const Bytes before = Cat({DefaultNoteHeader(), TextElement(6, u"keep")});
    auto note = NoteOf(before);
    // 16382 characters and the terminator take 32766 bytes, the largest even length that is still
    // positive as a signed 16-bit value.
    EXPECT_TRUE(note->SetNoteString(NoteElementTag::NoteTitle, std::u16string(16382, u'x')));
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle)->size(), 16382u);

    auto refused = NoteOf(before);
    EXPECT_FALSE(refused->SetNoteString(NoteElementTag::NoteTitle, std::u16string(16383, u'x')));
    EXPECT_EQ(BytesOf(*refused), before);
    // The refusal comes before anything is written, so the note does not count as changed either.
    EXPECT_FALSE(refused->IsChanged());
}

TEST(NoteTextTest, StoredTextsAreBoundedByTheirElement)
{
    // No zero character inside the element: the text ends where the element does.
    auto note = NoteOf(Cat({DefaultNoteHeader(), Element(6, Cat({U16(4), U16('h'), U16('i')})),
                            TextElement(8, u"z")}));
    // The element holds a length of 4 and two characters. Reading on would take the next element's
    // tag byte as part of a third character.
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), u"hi");
}

TEST(NoteTextTest, TextsAreNeverReadPastTheirElementWhateverTheKey)
{
    // Keys whose elements hold no u16 text length in front, each last in a buffer without a zero
    // character: the copy ends where the element ends.
    struct Case {
        const char* what;
        NoteElementTag key;
        Bytes elements;
        std::u16string text;
    };
    // In each case the first two bytes are taken as a length, which is larger than what follows
    // and is cut to it. The label has 18 bytes, leaving 16, or 8 characters; the tag-2 element has
    // 10, leaving 8, or 4 characters.
    const Case cases[] = {
        {"a label", NoteElementTag::TextLabel, Element(10, Cat({U16(18), Repeat('A', 16)})),
         std::u16string(8, u'\x4141')},
        {"the header", NoteElementTag::NoteHeader, {}, std::u16string(8, u'\x4141')},
        {"an old tag-2 element", NoteElementTag::OldTag2Key,
         Element(2, Cat({U16(0xFFFF), Repeat('A', 4), U16(2), Repeat('A', 2)})),
         u"\x4141\x4141\x0002\x4141"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The header is filled with 'A' instead of the defaults, so that it too contains no zero
        // character when read as text.
        auto note = NoteOf(Cat({Repeat('A', 18), c.elements}));
        EXPECT_EQ(note->GetNoteString(c.key), c.text);
    }
}

TEST(NoteLabelTest, PointsHitTheBoxIncludingLeftAndTopEdgesOnly)
{
    auto note = NoteOf(DefaultNoteHeader());
    TextLabelHeader header;
    header.x = 10;
    header.y = 20;
    header.width = 30;
    header.height = 40;
    ASSERT_TRUE(note->AddTextLabel(header, u"box"));
    struct Case {
        uint16_t x, y;
        bool hit;
    };
    // The box covers x 10 to 39 and y 20 to 59, so 39,59 is its last point and 40 and 60 are just
    // outside.
    for (const Case& c : {Case{10, 20, true}, Case{39, 59, true}, Case{40, 20, false},
                          Case{10, 60, false}, Case{9, 20, false}}) {
        auto found = note->FindTextLabel(c.x, c.y);
        EXPECT_EQ(found.has_value(), c.hit) << c.x << "," << c.y;
        if (found) {
            EXPECT_EQ(found->text, u"box");
        }
    }
}

TEST(NoteLabelTest, AddingAndRetiringKeepsTheWalkIntact)
{
    auto note = NoteOf(DefaultNoteHeader());
    TextLabelHeader first;
    first.x = 5;
    first.y = 5;
    first.width = 50;
    first.height = 50;
    ASSERT_TRUE(note->AddTextLabel(first, u"abc"));
    // AddTextLabel fills in the caller's header: 14 bytes of header plus four characters of two
    // bytes, the terminator included.
    EXPECT_EQ(first.total, 22);
    EXPECT_EQ(first.count, 3);
    // Note header, tag byte, label header and text.
    EXPECT_EQ(note->Bytes().size(), 18u + 1 + 14 + 8);
    // The copy brings along the first label's total and count, which adding the second label
    // overwrites.
    TextLabelHeader second = first;
    ASSERT_TRUE(note->AddTextLabel(second, u"on top"));
    EXPECT_EQ(note->FindTextLabel(6, 6)->text, u"abc") << "the label added first wins";

    note->RetireTextLabel(first);
    // Offset 18 is the first element's tag, right behind the note header. The length after it
    // drops from 22 to 20, because a retired length does not count its own two bytes.
    EXPECT_EQ(note->Bytes()[18], 9);
    EXPECT_EQ(LoadU16(note->Bytes().data() + 19), 20);
    EXPECT_EQ(note->FindTextLabel(6, 6)->text, u"on top");
    EXPECT_EQ(note->TextLabels().size(), 1u);
}

TEST(NoteLabelTest, RetiringTheFoundLabelLeavesAnEarlierOneAtTheSameCorner)
{
    // A short label and a wide one at the same corner: a tap beyond the short one finds the wide one.
    auto note = NoteOf(DefaultNoteHeader());
    TextLabelHeader narrow;
    narrow.x = 10;
    narrow.y = 10;
    narrow.width = 20;
    narrow.height = 20;
    ASSERT_TRUE(note->AddTextLabel(narrow, u"hi"));
    TextLabelHeader wide = narrow;
    wide.width = 200;
    ASSERT_TRUE(note->AddTextLabel(wide, u"a longer line"));
    const std::vector<uint8_t> before(note->Bytes().begin(), note->Bytes().end());

    // The narrow label ends at x 29 and the wide one at 209, so x 100 hits only the wide one.
    auto found = note->FindTextLabel(100, 15);
    ASSERT_TRUE(found.has_value());
    // Passing the whole label matters: the overload that takes a header compares corners alone and
    // would retire "hi".
    note->RetireTextLabel(*found);

    auto labels = note->TextLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, u"hi");
    // Retiring writes only the found element's tag and length.
    const size_t second = 18 + 1 + 14 + 6;
    std::vector<uint8_t> expected = before;
    expected[second] = 9;
    // Thirteen characters give a total of 42, so the retired length is 40, stored low byte first.
    expected[second + 1] = static_cast<uint8_t>((wide.total - 2) & 0xFF);
    expected[second + 2] = static_cast<uint8_t>((wide.total - 2) >> 8);
    EXPECT_EQ(std::vector<uint8_t>(note->Bytes().begin(), note->Bytes().end()), expected);
}

TEST(NoteLabelTest, LongestLabelStaysWalkableAfterRetiring)
{
    auto note = NoteOf(DefaultNoteHeader());
    TextLabelHeader header;
    header.width = 1;
    header.height = 1;
    // The total is 32768 and the retired length 32766. One more character would make that length
    // 32768, too large for a signed 16-bit value.
    ASSERT_TRUE(note->AddTextLabel(header, std::u16string(16376, u'x')));
    TextLabelHeader tooLong = header;
    EXPECT_FALSE(note->AddTextLabel(tooLong, std::u16string(16377, u'x')));
    // The title lies behind the label, so finding it after the retirement proves that the walk
    // gets past the retired element.
    ASSERT_TRUE(note->SetNoteString(NoteElementTag::NoteTitle, u"after"));
    note->RetireTextLabel(header);
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), u"after");
}

TEST(NoteLabelTest, ALabelTooLongToRetireStaysLiveAndKeepsTheWalkIntact)
{
    // A stored label of 40000 bytes: as a retired element its length would read as negative and
    // end every walk there, hiding the title behind it.
    const uint16_t total = 40000;
    // 40000 - 2 = 39998 is above 32767. The label is built by hand because AddTextLabel refuses
    // texts that would make one this long.
    const Bytes label = Element(10, Cat({U16(total), U16(5), U16(5), U16(10), U16(10), U16(0),
                                         U16(0), Repeat(0, total - 14)}));
    auto note = NoteOf(Cat({DefaultNoteHeader(), label, TextElement(6, u"after")}));
    const Bytes before = BytesOf(*note);
    // The corner is all that this overload compares, so the rest of the key can stay zero.
    TextLabelHeader key;
    key.x = 5;
    key.y = 5;
    note->RetireTextLabel(key);
    EXPECT_EQ(BytesOf(*note), before);
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), u"after");
}

TEST(NoteLabelTest, LabelsShorterThanTheirHeaderAreSkipped)
{
    // The first label's body is 4 bytes, less than the 14-byte header; loading a header from it
    // would run into the next element. The second is complete: 14 bytes, 'q' and a zero character.
    auto note = NoteOf(Cat({DefaultNoteHeader(), Element(10, Cat({U16(4), U16(0)})),
                            Element(10, Cat({U16(18), U16(0), U16(0), U16(10), U16(10), U16(0),
                                             U16(1), U16('q'), U16(0)}))}));
    auto found = note->FindTextLabel(0, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, u"q");
    // The zero key matches the corner of the complete label. The short one is passed over here
    // too, so "q" is the label retired.
    note->RetireTextLabel(TextLabelHeader{});
    EXPECT_FALSE(note->FindTextLabel(0, 0));
}

class NoteVoiceTest : public ::testing::Test {
protected:
    // Must be declared before the path, whose initializer uses it.
    TempFolder folder;
    std::string wav = folder.Path("scratch.wav");
};

TEST_F(NoteVoiceTest, ExportWritesTheRecordingOrRemovesAStaleFile)
{
    // Export copies the bytes as they are, so they need not form a playable recording.
    const Bytes wave = {'R', 'I', 'F', 'F', 1, 2, 3};
    auto withVoice = NoteOf(Cat({DefaultNoteHeader(), VoiceElement(wave)}));
    ASSERT_TRUE(withVoice->ExportVoice(wav));
    EXPECT_EQ(ReadFileBytes(wav), wave);
    EXPECT_FALSE(withVoice->IsChanged());

    auto silent = NoteOf(DefaultNoteHeader());
    // The file from the first export is still there. A note without a recording must succeed and
    // remove it.
    ASSERT_TRUE(silent->ExportVoice(wav));
    struct stat st {};
    EXPECT_NE(::stat(wav.c_str(), &st), 0) << "the old recording is gone";
}

TEST_F(NoteVoiceTest, ExportFailsWhenTheOldFileCannotBeRemoved)
{
    // A directory at the path makes the removal fail. Export then reports failure even for the
    // note that has nothing to write.
    ASSERT_EQ(::mkdir(wav.c_str(), 0755), 0);
    auto silent = NoteOf(DefaultNoteHeader());
    EXPECT_FALSE(silent->ExportVoice(wav));
    auto withVoice = NoteOf(Cat({DefaultNoteHeader(), VoiceElement(Bytes{1})}));
    EXPECT_FALSE(withVoice->ExportVoice(wav));
}

// The real file system, except that files made for writing fail after their first few bytes.
class ShortWriteFiles final : public StoreFileSystem {
public:
    class ShortFile final : public StoreFile {
    public:
        explicit ShortFile(std::unique_ptr<StoreFile> real) : m_real(std::move(real)) {}
        std::optional<size_t> ReadAt(uint64_t o, std::span<uint8_t> b) override
        {
            return m_real->ReadAt(o, b);
        }
        // Up to three bytes really reach the disk before the failure is reported, so there is a
        // partial file to clean up.
        bool WriteAt(uint64_t o, std::span<const uint8_t> d) override
        {
            m_real->WriteAt(o, d.first(std::min<size_t>(d.size(), 3)));
            return false;
        }
        std::optional<uint64_t> Size() override { return m_real->Size(); }
        bool Truncate(uint64_t s) override { return m_real->Truncate(s); }
        bool Sync() override { return m_real->Sync(); }

    private:
        std::unique_ptr<StoreFile> m_real;
    };
    FileOpening OpenExclusive(const std::string& p) override { return real.OpenExclusive(p); }
    bool CreateNew(const std::string& p) override { return real.CreateNew(p); }
    FileOpening OpenForReading(const std::string& p) override { return real.OpenForReading(p); }
    // Files opened in other ways are passed through unwrapped, and a failed creation stays a null
    // pointer.
    std::unique_ptr<StoreFile> CreateForWriting(const std::string& p) override
    {
        auto file = real.CreateForWriting(p);
        return file ? std::make_unique<ShortFile>(std::move(file)) : nullptr;
    }
    RemoveResult RemoveFile(const std::string& p) override { return real.RemoveFile(p); }
    bool Exists(const std::string& p) override { return real.Exists(p); }
    bool SyncParentFolder(const std::string& p) override { return real.SyncParentFolder(p); }

    StoreFileSystem& real = PosixFileSystem();
};

TEST_F(NoteVoiceTest, FailedExportLeavesNoPartialFile)
{
    ShortWriteFiles files;
    // The store uses the file system and the note is attached to the store, so they are declared
    // in this order and destroyed in reverse.
    RecordStore store(folder.Path("notes.dat"), files);
    Note note;
    // Attaching the note to this store is what sends its export through the failing files.
    note.AttachBuffer(&store, 0, Cat({DefaultNoteHeader(), VoiceElement(Repeat(7, 100))}));
    EXPECT_FALSE(note.ExportVoice(wav));
    struct stat st {};
    EXPECT_NE(::stat(wav.c_str(), &st), 0);
}

TEST_F(NoteVoiceTest, ImportReplacesResizesOrDropsTheRecording)
{
    const Bytes twelve = Repeat(0x42, 12);
    WriteFileBytes(wav, twelve);
    auto note =
        NoteOf(Cat({DefaultNoteHeader(), VoiceElement(Repeat(1, 5000)), TextElement(6, u"t")}));
    ASSERT_TRUE(note->ImportVoice(wav));
    // Shrinking from 5000 bytes to 12 leaves no gap: the title follows directly behind the new
    // recording.
    EXPECT_EQ(BytesOf(*note),
              Cat({DefaultNoteHeader(), VoiceElement(twelve), TextElement(6, u"t")}));

    // With no recording to resize, the import appends a new element.
    auto fresh = NoteOf(DefaultNoteHeader());
    ASSERT_TRUE(fresh->ImportVoice(wav));
    EXPECT_EQ(BytesOf(*fresh), Cat({DefaultNoteHeader(), VoiceElement(twelve)}));

    std::remove(wav.c_str());
    ASSERT_TRUE(note->ImportVoice(wav)) << "a missing file means no recording";
    EXPECT_FALSE(note->HasVoice());
    // The title stood behind the deleted recording and must still be reachable.
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), u"t");
}

TEST_F(NoteVoiceTest, ImportThatCannotReadKeepsTheRecording)
{
    const Bytes before = Cat({DefaultNoteHeader(), VoiceElement(Repeat(1, 50))});
    struct Case {
        const char* what;
        void (*make)(const std::string&);
    };
    // Both paths exist, so neither may be treated as a missing file, which would delete the
    // recording.
    const Case cases[] = {
        {"empty file", [](const std::string& p) { WriteFileBytes(p, {}); }},
        {"not a file", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Path(c.what);
        c.make(path);
        auto note = NoteOf(before);
        EXPECT_FALSE(note->ImportVoice(path));
        EXPECT_EQ(BytesOf(*note), before);
    }
}

TEST(NoteClearTest, ClearLeavesOnlyTheDefaultHeader)
{
    // Alarm, repeat, colour and snooze time differ from a cleared note, and a title, a recording
    // and an empty drawing follow the header.
    auto note = NoteOf(
        Cat({U32(500), U16(3), U16(4), U16(0), U16(0), U16(150), U32(400), TextElement(6, u"t"),
             VoiceElement(Bytes{1}), Element(16, Cat({U32(0), Repeat(0, 14)}))}));
    note->ClearNote();
    // Comparing the whole buffer shows that the header fields were reset and that no retired
    // elements remain.
    EXPECT_EQ(BytesOf(*note), DefaultNoteHeader());
    EXPECT_TRUE(note->IsChanged());
}

} // namespace
