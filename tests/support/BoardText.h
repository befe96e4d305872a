// Boards as pictures: build a board from a few rows of text and print a board back, so that a
// test shows the cells it is about.
//
// A picture is rows of cells separated by white space; blank lines before and after are ignored.
// Each cell is one token:
//
//   #        a wall
//   .        an open, empty cell
//   r        a rhomb: its colour letter, then its kind letter (none for an ordinary rhomb)
//
//   colours: n none, r red, b blue, g green, y yellow, w white
//   kinds:   B bomb, M colour-taking (MTT), T target, X colour-taking bomb, A armoured, S solid,
//            C cloner, U super rhomb, P protector
//
// So "rB" is a red bomb, "gT" a green target and "nS" a colourless solid rhomb. When a figure is
// printed over the board, its rhombs show with a capital colour letter ("R", "YB").
//
//   BoardText::Paint(common, 3, 12, R"(
//       .  .  .  r  .  .
//       #  .  bB .  g  .
//   )");
//   EXPECT_EQ(BoardText::Print(common, {3, 12, 2, 6}), BoardText::Picture(R"( ... )"));
//
// Print writes every token padded to two characters and separated by one space, without trailing
// spaces; Picture brings a hand-written picture into that same form, so the two compare exactly.
#pragma once

#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommonUnit.h"

namespace BoardText {

// Rows top..top+Rows-1 and columns left..left+Cols-1 of the board.
struct TWindow {
    int Top = 0;
    int Left = 0;
    int Rows = FieldRows;
    int Cols = FieldCols;
};

inline constexpr std::string_view ColourLetters = "nrbgyw"; // by RC_* value
// By RT_* value; "?" where a value has no letter (0 is an empty cell, 1 an ordinary rhomb).
inline constexpr std::string_view KindLetters = "??BMTXASCUP";

inline std::vector<std::vector<std::string>> Tokens(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;)
            row.push_back(word);
        rows.push_back(std::move(row));
    }
    while (!rows.empty() && rows.front().empty())
        rows.erase(rows.begin());
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

// The cell a token stands for (LandingTag 0); figure tells that it was a figure rhomb.
inline TGameFieldCell ParseCell(const std::string& token, bool* figure = nullptr) {
    const auto bad = [&] { return std::invalid_argument("BoardText: no such cell \"" + token + "\""); };
    if (figure) *figure = false;
    if (token == "#") return {1, 0, 0, 0, 0};
    if (token == ".") return {};
    if (token.size() > 2) throw bad();
    const bool capital = std::isupper(static_cast<unsigned char>(token[0])) != 0;
    if (capital && !figure) throw std::invalid_argument("BoardText: \"" + token + "\" is a figure rhomb");
    if (figure) *figure = capital;
    const std::size_t colour = ColourLetters.find(char(std::tolower(static_cast<unsigned char>(token[0]))));
    if (colour == std::string_view::npos) throw bad();
    std::uint8_t kind = RT_NORMAL;
    if (token.size() == 2) {
        const std::size_t k = KindLetters.find(token[1]);
        if (k == std::string_view::npos || k < RT_BOMB) throw bad();
        kind = std::uint8_t(k);
    }
    return {0, 1, std::uint8_t(colour), kind, 0};
}

// The token of a cell; a figure rhomb is given as capital letters.
inline std::string CellToken(std::uint8_t occupied, std::uint8_t wall, std::uint8_t colour, std::uint8_t kind,
                             bool figure = false) {
    if (!occupied) return wall ? "#" : ".";
    std::string token;
    token += colour < ColourLetters.size() ? ColourLetters[colour] : '?';
    if (figure) token[0] = char(std::toupper(static_cast<unsigned char>(token[0])));
    if (kind != RT_NORMAL) token += kind < KindLetters.size() ? KindLetters[kind] : '?';
    return token;
}
inline std::string CellToken(const TGameFieldCell& cell) {
    return CellToken(cell.Occupied, cell.Wall, cell.Colour, cell.RombT);
}

inline std::string JoinRow(const std::vector<std::string>& row) {
    std::string line;
    for (const std::string& token : row) {
        if (!line.empty()) line += ' ';
        line += token;
        if (token.size() < 2) line += std::string(2 - token.size(), ' ');
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// A hand-written picture in the form Print writes.
inline std::string Picture(std::string_view text) {
    std::string out;
    for (const auto& row : Tokens(text)) {
        for (const std::string& token : row) {
            bool figure = false;
            ParseCell(token, &figure); // a typing slip in a test shows at once
        }
        out += JoinRow(row) + "\n";
    }
    return out;
}

// Writes the picture on to the board with its first cell at (top, left); cells outside the
// picture keep what they hold. Every cell of the picture must be on the board, and figure
// rhombs (capitals) cannot be painted: a figure is placed by the game's own operations.
inline void Paint(TCommon& common, int top, int left, std::string_view text) {
    const auto rows = Tokens(text);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            const int r = top + int(i);
            const int c = left + int(j);
            if (!TCommon::OnBoard(r, c))
                throw std::out_of_range("BoardText: cell (" + std::to_string(r) + ", " + std::to_string(c) +
                                        ") is off the board");
            const TGameFieldCell cell = ParseCell(rows[i][j]);
            TGameFieldCell& target = common.GameField[std::size_t(r)][std::size_t(c)];
            const std::uint8_t tag = target.LandingTag;
            target = cell;
            target.LandingTag = tag;
        }
}

// A board of open cells without walls or rhombs.
inline void Clear(TCommon& common) {
    common.GameField = TGameField{};
}

// The window of the board as a picture; with a figure, its present rhombs are drawn over the
// cells they are on.
inline std::string Print(const TCommon& common, TWindow w, const TFallFigure* figure = nullptr) {
    std::string out;
    for (int r = w.Top; r < w.Top + w.Rows; ++r) {
        std::vector<std::string> row;
        for (int c = w.Left; c < w.Left + w.Cols; ++c) {
            std::string token = CellToken(common.Cell(r, c));
            if (figure)
                for (int i = 1; i <= FigureGridSize; ++i)
                    for (int j = 1; j <= FigureGridSize; ++j) {
                        const TFallFigureCell& f = figure->Cell(i, j);
                        if (f.Present && figure->BoardCell(i, j) == TPoint{c, r})
                            token = CellToken(1, 0, f.Colour, f.Kind, true);
                    }
            row.push_back(token);
        }
        out += JoinRow(row) + "\n";
    }
    return out;
}

inline std::string Print(const TCommon& common) {
    return Print(common, TWindow{});
}

} // namespace BoardText
