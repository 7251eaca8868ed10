/*
 * Fills ui::Resources with the program's small button pictures and colour swatches, and sets off
 * the registration of menus, help pictures, dialogs and summary forms. Pictures come by two
 * routes: art typed as rows of characters, one a pixel, with a palette of its own that turns
 * symbols into colours, and bitmaps painted by Canvas for the pen strokes and swatches. Both end
 * in ui::Resources::AddPicture under a numeric id, by which ui::Resources::FindPicture hands them
 * out later. RegisterJextoResources() is the way in from outside and has to run before a picture
 * is looked up.
 */
#include "app/resources/Resources.h"

#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"

#include "app/core/NoteButtonCaptions.h"
#include "app/core/ScreenBitmap.h"

#include "platform/ui/Resources.h"

#include <array>
#include <cstdlib>

// RegisterJextoResources() calls these four. Their definitions have to keep exactly this form, as
// a changed name or parameter list would show up only when linking.
void RegisterJextoMenus();
void RegisterJextoDialogs();
void RegisterJextoHelpPictures();
void RegisterJextoSummaryForms();

namespace {

// Side in pixels of the pictures that Canvas paints. The typed art doesn't use it: its size
// follows from its rows, so kTitleArt can be 9 x 9.
constexpr int kSide = 16;

// The tests compare the ground of the list's pictures with gdi::White, so this has to stay equal
// to it.
constexpr gdi::Colour kWhite{255, 255, 255};
constexpr gdi::Colour kBlack{0, 0, 0};
constexpr gdi::Colour kGrey{128, 128, 128};
constexpr gdi::Colour kLight{200, 200, 200};
// The tests count a pixel as red when red is above 150 and green and blue are below 60; 206, 0, 0
// passes. The mark on kAlarmSetArt needs at least 8 such pixels.
constexpr gdi::Colour kRed{206, 0, 0};
constexpr gdi::Colour kGreen{0, 150, 0};
constexpr gdi::Colour kBlue{0, 0, 206};
constexpr gdi::Colour kYellow{255, 220, 0};
constexpr gdi::Colour kGold{200, 150, 0};
constexpr gdi::Colour kSky{150, 200, 255};
constexpr gdi::Colour kPink{240, 150, 170};
// No ink of a tool bar picture may have this very colour: the tests take the top-left pixel as the
// background and count whatever equals it as not drawn.
constexpr gdi::Colour kBar{222, 226, 234}; // the tool bar's own colour, as background

// ---- Drawn pictures ----

const ui::PictureArt kNewArt{{{'.', kBar}, {'#', kBlack}, {'w', kWhite}, {'+', kGreen}},
                             {
                                 "................",
                                 "..#########.....",
                                 "..#wwwwwww##....",
                                 "..#wwwwwww#w#...",
                                 "..#wwwwwww####..",
                                 "..#wwwwwwwwww#..",
                                 "..#wwwww+wwww#..",
                                 "..#wwwww+wwww#..",
                                 "..#www+++++ww#..",
                                 "..#wwwww+wwww#..",
                                 "..#wwwww+wwww#..",
                                 "..#wwwwwwwwww#..",
                                 "..#wwwwwwwwww#..",
                                 "..#wwwwwwwwww#..",
                                 "..############..",
                                 "................",
                             }};

// The swap-view button: a folder of notes.
const ui::PictureArt kFolderArt{{{'.', kBar}, {'#', kBlack}, {'y', kYellow}, {'o', kGold}},
                                {
                                    "................",
                                    "................",
                                    ".#####..........",
                                    "#yyyyy#.........",
                                    "#yyyyyy########.",
                                    "#yyyyyyyyyyyyy#.",
                                    "#yyyyyyyyyyyyy#.",
                                    "#yyyyyyyyyyyyy#.",
                                    "#yyyyyyyyyyyyy#.",
                                    "#yyyyyyyyyyyyy#.",
                                    "#yyyyyyyyyyyyy#.",
                                    "#ooooooooooooo#.",
                                    "#ooooooooooooo#.",
                                    "###############.",
                                    "................",
                                    "................",
                                }};

// The waste bin of the Delete button (the tips' "trashcan icon") and of the list's delete buttons.
const ui::PictureArt kWasteBinArt{{{'.', kBar}, {'#', kBlack}, {'g', kGrey}, {'l', kLight}},
                                  {
                                      "................",
                                      "......####......",
                                      "..############..",
                                      "..#gggggggggg#..",
                                      "..############..",
                                      "...#llllllll#...",
                                      "...#l#ll#l#l#...",
                                      "...#l#ll#l#l#...",
                                      "...#l#ll#l#l#...",
                                      "...#l#ll#l#l#...",
                                      "...#l#ll#l#l#...",
                                      "...#l#ll#l#l#...",
                                      "...#l#ll#l#l#...",
                                      "...#llllllll#...",
                                      "....########....",
                                      "................",
                                  }};

// The alarm clock (the tips' "clock icon") of a note without an alarm, on the tool bar and in
// the list alike; the list's caption beside it tells a note with an alarm apart.
const ui::PictureArt kAlarmClockArt{{{'.', kBar}, {'#', kBlack}, {'w', kWhite}},
                                    {
                                        "................",
                                        "..##........##..",
                                        ".###..####..###.",
                                        ".##.##wwww##.##.",
                                        "...#wwww#www#...",
                                        "..#wwwww#wwww#..",
                                        "..#wwwww#wwww#..",
                                        ".#wwwwww#wwwww#.",
                                        ".#wwwwww####ww#.",
                                        ".#wwwwwwwwwwww#.",
                                        "..#wwwwwwwwww#..",
                                        "..#wwwwwwwwww#..",
                                        "...#wwwwwwww#...",
                                        "....##wwww##....",
                                        "...#..####..#...",
                                        "................",
                                    }};

// The same clock with a red exclamation mark on its face: the note's alarm is set.
const ui::PictureArt kAlarmSetArt{{{'.', kBar}, {'#', kBlack}, {'w', kWhite}, {'r', kRed}},
                                  {
                                      "................",
                                      "..##........##..",
                                      ".###..####..###.",
                                      ".##.##wwww##.##.",
                                      "...#wwwrrwww#...",
                                      "..#wwwwrrwwww#..",
                                      "..#wwwwrrwwww#..",
                                      ".#wwwwwrrwwwww#.",
                                      ".#wwwwwrrwwwww#.",
                                      ".#wwwwwwwwwwww#.",
                                      "..#wwwwrrwwww#..",
                                      "..#wwwwrrwwww#..",
                                      "...#wwwwwwww#...",
                                      "....##wwww##....",
                                      "...#..####..#...",
                                      "................",
                                  }};

// A note that holds a recording: a musical note (the one to record is the microphone).
const ui::PictureArt kMusicalNoteArt{{{'.', kBar}, {'#', kBlack}},
                                     {
                                         "................",
                                         "......########..",
                                         "......########..",
                                         "......#......#..",
                                         "......#......#..",
                                         "......#......#..",
                                         "......#......#..",
                                         "......#......#..",
                                         "......#......#..",
                                         "......#......#..",
                                         "...####...####..",
                                         "..#####..#####..",
                                         "..#####..#####..",
                                         "...###....###...",
                                         "................",
                                         "................",
                                     }};

// A microphone for a note without a recording. Here '#' is grey, not black, since symbols mean
// only what this palette says. Its outline has to stay unlike kMusicalNoteArt: that one draws 64
// pixels, and the tests want more than 32 places where one of the two draws and the other doesn't.
const ui::PictureArt kNoVoiceArt{{{'.', kBar}, {'#', kGrey}, {'l', kLight}},
                                 {
                                     "................",
                                     "......####......",
                                     ".....#llll#.....",
                                     ".....#llll#.....",
                                     ".....#llll#.....",
                                     ".....#llll#.....",
                                     ".....#llll#.....",
                                     ".....#llll#.....",
                                     "...#.#llll#.#...",
                                     "...#..####..#...",
                                     "....#......#....",
                                     ".....######.....",
                                     "........#.......",
                                     "........#.......",
                                     "......#####.....",
                                     "................",
                                 }};

// A framed landscape: sky, a yellow sun and green hills. The black frame fills rows 2 to 13 and
// columns 1 to 14, which leaves the corner pixel as background.
const ui::PictureArt kImportArt{
    {{'.', kBar}, {'#', kBlack}, {'s', kSky}, {'g', kGreen}, {'y', kYellow}},
    {
        "................",
        "................",
        ".##############.",
        ".#ssssssssssss#.",
        ".#ssssssssyyss#.",
        ".#sssssssyyyys#.",
        ".#ssssssssyyss#.",
        ".#sssgssssssss#.",
        ".#ssgggsssssss#.",
        ".#sgggggssgsss#.",
        ".#gggggggggggs#.",
        ".#gggggggggggg#.",
        ".#gggggggggggg#.",
        ".##############.",
        "................",
        "................",
    }};

// Mirror image of kNextArt: what stands in column x here stands in column 15 - x there, so the tip
// in column 1 answers to column 14. A change to one arrow needs the same change, mirrored, in the
// other.
const ui::PictureArt kPreviousArt{{{'.', kBar}, {'b', kBlue}},
                                  {
                                      "................",
                                      "................",
                                      "......b.........",
                                      ".....bb.........",
                                      "....bbb.........",
                                      "...bbbbbbbbbbb..",
                                      "..bbbbbbbbbbbb..",
                                      ".bbbbbbbbbbbbb..",
                                      ".bbbbbbbbbbbbb..",
                                      "..bbbbbbbbbbbb..",
                                      "...bbbbbbbbbbb..",
                                      "....bbb.........",
                                      ".....bb.........",
                                      "......b.........",
                                      "................",
                                      "................",
                                  }};

// The shaft starts in column 2 and the tip, two rows high, ends in column 14. The head widens by
// one row above and below for each column towards the shaft, up to column 9.
const ui::PictureArt kNextArt{{{'.', kBar}, {'b', kBlue}},
                              {
                                  "................",
                                  "................",
                                  ".........b......",
                                  ".........bb.....",
                                  ".........bbb....",
                                  "..bbbbbbbbbbb...",
                                  "..bbbbbbbbbbbb..",
                                  "..bbbbbbbbbbbbb.",
                                  "..bbbbbbbbbbbbb.",
                                  "..bbbbbbbbbbbb..",
                                  "..bbbbbbbbbbb...",
                                  ".........bbb....",
                                  ".........bb.....",
                                  ".........b......",
                                  "................",
                                  "................",
                              }};

// White ground, not the tool bar's, because this picture belongs with the pen strokes, which
// PenStroke() also paints on white. The black bar in row 13 lies apart from the eraser, as a line
// about to be rubbed out.
const ui::PictureArt kEraserArt{{{'.', kWhite}, {'#', kBlack}, {'p', kPink}, {'l', kLight}},
                                {
                                    "................",
                                    "................",
                                    "........#####...",
                                    ".......#ppppp#..",
                                    "......#ppppppp#.",
                                    ".....#ppppppp#..",
                                    "....#ppppppp#...",
                                    "...#lppppppp#...",
                                    "..#lll#ppp#.....",
                                    "..#llll#p#......",
                                    "...#llll#.......",
                                    "....####........",
                                    "................",
                                    "..############..",
                                    "................",
                                    "................",
                                }};

// A capital A for the text tool, on white like the other pen pictures. It is registered under the
// tool's command id, ID_PEN_TEXT.
const ui::PictureArt kTextArt{{{'.', kWhite}, {'#', kBlack}},
                              {
                                  "................",
                                  "................",
                                  ".......##.......",
                                  ".......##.......",
                                  "......####......",
                                  "......#..#......",
                                  ".....##..##.....",
                                  ".....#....#.....",
                                  "....########....",
                                  "....#......#....",
                                  "...##......##...",
                                  "...#........#...",
                                  "..###......###..",
                                  "................",
                                  "................",
                                  "................",
                              }};

// The note buttons of the list stand on the form's white.
const ui::PictureArt kTitleArt{{{'.', kWhite}, {'#', kGrey}},
                               {
                                   ".........",
                                   ".##......",
                                   ".####....",
                                   ".######..",
                                   ".#######.",
                                   ".######..",
                                   ".####....",
                                   ".##......",
                                   ".........",
                               }};

// The inside of the page uses '.', the same symbol as the ground around it, so the paper has no
// colour of its own and would follow a change of the ground. kNewArt differs: its paper is 'w'.
const ui::PictureArt kPageAndPencilArt{
    {{'.', kWhite}, {'#', kBlack}, {'l', kLight}, {'y', kYellow}, {'p', kPink}, {'g', kGrey}},
    {
        "................",
        ".#########......",
        ".#.......#...pp.",
        ".#.lllll.#..pyyp",
        ".#.......#.pyyp.",
        ".#.llll..#pyyp..",
        ".#.......pyyp...",
        ".#.lll..pyyp....",
        ".#.....pyyp.....",
        ".#.ll..gyp......",
        ".#....#gg.......",
        ".#....##.#......",
        ".#.......#......",
        ".#.......#......",
        ".#########......",
        "................",
    }};

// The tool bar's drawing as the list's buttons show it, on the form's white.
ui::PictureArt OnWhite(ui::PictureArt art)
{
    // The reference binding makes the assignment reach the palette entry itself; a plain auto
    // would change a copy and leave the picture on the bar's colour. Only '.' changes. In the
    // alarm clock, ground and face ('w') thus both become white, and the black outline alone parts
    // them.
    for (auto& [symbol, colour] : art.palette)
        if (symbol == '.')
            colour = kWhite;
    // The parameter is a copy, so the tool bar's constant keeps its own background and one drawing
    // serves both places.
    return art;
}

// ---- Pictures made by code ----

class Canvas {
public:
    // The depth of 24 has to match the one Set() gives to PixelFromColour, since a raw pixel value
    // only fits the depth it was made for. Swatch() and PenStroke() both fill the whole square
    // first, so neither relies on what a new bitmap holds.
    Canvas() : m_picture(*gdi::Dib::Create(kSide, kSide, 24)) {}
    // Coordinates run from 0 to kSide - 1, with row 0 at the top. There is no range check here, so
    // callers keep within the square.
    void Set(int x, int y, gdi::Colour c)
    {
        m_picture.SetPixelValue(x, y, gdi::PixelFromColour(c, 24));
    }
    // Right and bottom are excluded: Fill(1, 1, 15, 15) paints columns and rows 1 to 14. If right
    // is not above left, or bottom not above top, nothing is painted.
    void Fill(int left, int top, int right, int bottom, gdi::Colour c)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Set(x, y, c);
    }
    // Moves the bitmap out instead of copying it, so this has to be the last call on a canvas;
    // there is nothing left to draw on afterwards.
    gdi::Dib Take() { return std::move(m_picture); }

private:
    gdi::Dib m_picture;
};

// A swatch of the colour with a black edge.
gdi::Dib Swatch(gdi::Colour colour)
{
    Canvas canvas;
    // The three fills go from the outside in, each covering the middle of the one before. In
    // another order a larger square would wipe out the smaller ones.
    canvas.Fill(0, 0, kSide, kSide, kWhite);
    // Leaves a white margin one pixel wide, in rows and columns 0 and 15.
    canvas.Fill(1, 1, kSide - 1, kSide - 1, kBlack);
    // Covers 2 to 13, a square of 12 x 12, and leaves a black ring one pixel wide. The ring is
    // what makes the white swatch visible on its white margin.
    canvas.Fill(2, 2, kSide - 2, kSide - 2, colour);
    return canvas.Take();
}

// A stroke from the lower left to the upper right, as thick as the pen.
gdi::Dib PenStroke(int thickness)
{
    Canvas canvas;
    canvas.Fill(0, 0, kSide, kSide, kWhite);
    // Twelve steps, from (2, 13) to (13, 2). The two pixels left free at each end give a thick
    // stroke room: with thickness 4 the offsets reach from 0 to 14, still inside the square. Up to
    // 5 fits; 6 would reach -1.
    for (int i = 2; i < kSide - 2; ++i) {
        const int x = i;
        const int y = kSide - 1 - i;
        // Integer division gives exactly as many offsets as the thickness: 1 gives 0 alone, 2
        // gives -1 and 0, 4 gives -2 to 1. An even stroke therefore leans one pixel to the left
        // and up.
        for (int d = -(thickness / 2); d <= (thickness - 1) / 2; ++d) {
            // The offsets go both across and down, so each step leaves a small cross and the
            // stroke widens evenly on the diagonal. With thickness 1 both calls set the same
            // pixel.
            canvas.Set(x + d, y, kBlack);
            canvas.Set(x, y + d, kBlack);
        }
    }
    return canvas.Take();
}

// FindPicture() takes nothing but the id, so menus' commands, tool bar pictures and list pictures
// share one numbering here, and a new picture needs an id that none of the others uses.
void RegisterPictures()
{
    // The table holds its own copies of the art, including the results of OnWhite(), which have no
    // other owner. Both alarm ids of the list get the plain clock; the tests check each of them
    // against IDB_NO_ALARM, so the red mark stays on the tool bar.
    struct Drawn {
        int id;
        ui::PictureArt art;
    } const drawn[] = {
        {IDB_NEW, kNewArt},
        {IDB_SWAP_VIEW, kFolderArt},
        {IDB_DELETE, kWasteBinArt},
        {IDB_ALARM_SET, kAlarmSetArt},
        {IDB_NO_ALARM, kAlarmClockArt},
        {IDB_HAS_VOICE, kMusicalNoteArt},
        {IDB_NO_VOICE, kNoVoiceArt},
        {IDB_IMPORT, kImportArt},
        {IDB_PREVIOUS, kPreviousArt},
        {IDB_NEXT, kNextArt},
        {ID_PEN_ERASER, kEraserArt},
        {ID_PEN_TEXT, kTextArt},
        {kPictureTitle, kTitleArt},
        {kPictureText, kPageAndPencilArt},
        {kPictureNoAlarm, OnWhite(kAlarmClockArt)},
        {kPictureAlarm, OnWhite(kAlarmClockArt)},
        {kPictureDelete, OnWhite(kWasteBinArt)},
    };
    for (const Drawn& picture : drawn)
        ui::Resources::AddPicture(picture.id, picture.art);

    // These go in under the commands' own ids, so a pop-up item finds its picture by the command
    // it issues.
    ui::Resources::AddPicture(ID_PEN_THIN, PenStroke(1));
    ui::Resources::AddPicture(ID_PEN_MEDIUM, PenStroke(2));
    ui::Resources::AddPicture(ID_PEN_THICK, PenStroke(4));

    // The swatches show the colour table itself: the colours of the display, and its greys.
    const std::array<int, 8> colours = {ID_INK_WHITE,  ID_INK_BLACK, ID_INK_YELLOW, ID_INK_PALEBLUE,
                                        ID_INK_PURPLE, ID_INK_BLUE,  ID_INK_GREEN,  ID_INK_RED};
    // Has to keep the order of the colours above, because one index serves both arrays and is also
    // the number given to NoteColour(): 0 for white, 2 for yellow, 7 for red. The ids can't be had
    // by counting up from the first: IDB_GREY_PALEBLUE is 169 and IDB_GREY_YELLOW 170, the other
    // way round from here.
    const std::array<int, 8> greys = {IDB_GREY_WHITE,    IDB_GREY_BLACK,  IDB_GREY_YELLOW,
                                      IDB_GREY_PALEBLUE, IDB_GREY_PURPLE, IDB_GREY_BLUE,
                                      IDB_GREY_GREEN,    IDB_GREY_RED};
    // Two fixed descriptions, which differ only in their first number. The display in use isn't
    // asked, so both sets of swatches are registered whichever one is needed later.
    const DisplayInfo colourDisplay{16, 96};
    const DisplayInfo greyDisplay{4, 96};
    // The bound comes from the first array alone; the second has the same fixed length of 8, so
    // the index fits both.
    for (size_t i = 0; i < colours.size(); ++i) {
        ui::Resources::AddPicture(colours[i],
                                  Swatch(NoteColour(static_cast<int>(i), colourDisplay)));
        ui::Resources::AddPicture(greys[i], Swatch(NoteColour(static_cast<int>(i), greyDisplay)));
    }
    // The note colour pop-up of the preferences has its own squares of the same colours.
    const std::array<int, 8> noteColours = {
        ID_NOTECOLOUR_WHITE,  ID_NOTECOLOUR_BLACK, ID_NOTECOLOUR_YELLOW, ID_NOTECOLOUR_PALEBLUE,
        ID_NOTECOLOUR_PURPLE, ID_NOTECOLOUR_BLUE,  ID_NOTECOLOUR_GREEN,  ID_NOTECOLOUR_RED};
    // Same order again, white to red, for the same reason: an entry out of place would put a
    // swatch under another colour's id.
    const std::array<int, 8> noteGreys = {
        IDB_NOTE_GREY_WHITE,  IDB_NOTE_GREY_BLACK, IDB_NOTE_GREY_YELLOW, IDB_NOTE_GREY_PALEBLUE,
        IDB_NOTE_GREY_PURPLE, IDB_NOTE_GREY_BLUE,  IDB_NOTE_GREY_GREEN,  IDB_NOTE_GREY_RED};
    // Paints new swatches instead of sharing the earlier ones, since Swatch() hands over a bitmap
    // of its own at each call. Index 5, for example, gives ID_NOTECOLOUR_BLUE the same pixels as
    // ID_INK_BLUE.
    for (size_t i = 0; i < noteColours.size(); ++i) {
        ui::Resources::AddPicture(noteColours[i],
                                  Swatch(NoteColour(static_cast<int>(i), colourDisplay)));
        ui::Resources::AddPicture(noteGreys[i],
                                  Swatch(NoteColour(static_cast<int>(i), greyDisplay)));
    }
}

} // namespace

// The tests call this before each case and empty the store with ui::Resources::Clear() after it,
// so it has to work more than once in a process. The picture part does, as it only reads the
// constant art and builds the rest afresh.
void RegisterJextoResources()
{
    RegisterJextoMenus();
    RegisterPictures();
    RegisterJextoHelpPictures();
    RegisterJextoDialogs();
    RegisterJextoSummaryForms();
}
