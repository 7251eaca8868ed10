/*
 * Draws four pictures for the icon page and the about box as rows of characters, each picture with
 * a palette that turns a character into a colour. RegisterJextoHelpPictures stores them under
 * their ids; the dialog templates name a picture by the same id, written as text, so the two meet
 * only through that number. A character has meaning within its own palette only: # is black in the
 * notes and grey in the padlocks.
 */
#include "app/resources/Resources.h"

#include "app/resources/DialogIds.h"

#include "platform/ui/Resources.h"

namespace {

// Being constexpr, the colours are ready before the picture objects below are built from them.
constexpr gdi::Colour kWhite{255, 255, 255};
constexpr gdi::Colour kBlack{0, 0, 0};
constexpr gdi::Colour kYellow{255, 220, 0};
constexpr gdi::Colour kGold{200, 150, 0};
constexpr gdi::Colour kGrey{128, 128, 128};
constexpr gdi::Colour kBlue{0, 0, 206};

// Sixteen rows of 16 characters. A row must keep that width, or its columns no longer line up with
// the rows around it, and a character used in a row needs an entry in the palette. The stepped
// lines at the top right are the folded corner.
const ui::PictureArt kClearNoteArt{{{'.', kWhite}, {'#', kBlack}, {'y', kYellow}},
                                   {
                                       "................",
                                       "..##########....",
                                       "..#yyyyyyyy##...",
                                       "..#yyyyyyyy#y#..",
                                       "..#yyyyyyyy####.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#yyyyyyyyyyy#.",
                                       "..#############.",
                                       "................",
                                   }};

// Both legs of the shackle, at columns 3 and 12 counted from 0, run down to the body, which spans
// columns 2 to 13. The k cells are the keyhole.
const ui::PictureArt kLockedArt{{{'.', kWhite}, {'#', kGrey}, {'g', kGold}, {'k', kBlack}},
                                {
                                    "................",
                                    ".....######.....",
                                    "....##....##....",
                                    "...##......##...",
                                    "...#........#...",
                                    "...#........#...",
                                    "...#........#...",
                                    "..gggggggggggg..",
                                    "..gggggggggggg..",
                                    "..gggggkkggggg..",
                                    "..ggggkkkkgggg..",
                                    "..gggggkkggggg..",
                                    "..gggggkkggggg..",
                                    "..gggggggggggg..",
                                    "..gggggggggggg..",
                                    "................",
                                }};

// The lower nine rows match the closed padlock, so only the shackle differs between the two
// states: its left leg, at column 7, still meets the body, while the right one, at column 15, ends
// two rows above it and outside its edge. A change to the body belongs in both pictures.
const ui::PictureArt kUnlockedArt{{{'.', kWhite}, {'#', kGrey}, {'g', kGold}, {'k', kBlack}},
                                  {
                                      ".........######.",
                                      "........##....##",
                                      ".......##......#",
                                      ".......#.......#",
                                      ".......#.......#",
                                      ".......#........",
                                      ".......#........",
                                      "..gggggggggggg..",
                                      "..gggggggggggg..",
                                      "..gggggkkggggg..",
                                      "..ggggkkkkgggg..",
                                      "..gggggkkggggg..",
                                      "..gggggkkggggg..",
                                      "..gggggggggggg..",
                                      "..gggggggggggg..",
                                      "................",
                                  }};

// The program's icon: a yellow note with a blue stroke of ink.
const ui::PictureArt kProgramIconArt{{{'.', kWhite}, {'#', kBlack}, {'y', kYellow}, {'b', kBlue}},
                                     {
                                         "................",
                                         ".##############.",
                                         ".#yyyyyyyyyyyy#.",
                                         ".#yyyyyyyyyyyy#.",
                                         ".#yybyyyyyyyyy#.",
                                         ".#yybbyyyyyyyy#.",
                                         ".#yyybbyyyybby#.",
                                         ".#yyyybbyybbyy#.",
                                         ".#yyyyybbbbyyy#.",
                                         ".#yyyyyybbyyyy#.",
                                         ".#yyyyyyyyyyyy#.",
                                         ".#yyyyyyyyyyyy#.",
                                         ".#yyyyyyyyyyyy#.",
                                         ".#yyyyyyyyyyyy#.",
                                         ".##############.",
                                         "................",
                                     }};

} // namespace

void RegisterJextoHelpPictures()
{
    // These ids are the ones the icon page (138, 142, 148) and the about box (300) pass as text; a
    // picture stored under another number would not match them.
    ui::Resources::AddPicture(IDB_CLEAR_NOTE, kClearNoteArt);
    ui::Resources::AddPicture(IDB_LOCKED, kLockedArt);
    ui::Resources::AddPicture(IDB_UNLOCKED, kUnlockedArt);
    ui::Resources::AddPicture(IDB_PROGRAM_ICON, kProgramIconArt);
}
