// SPDX-License-Identifier: MIT
#pragma once

// The program's texts as the player must see them, written out here on their own so that a change to
// any byte of the program's output fails a test. Their spelling is the game's own («под номер»,
// «пронумерованны», «манета», «сожелению») and is kept on purpose: a fix here and in the program would
// change what every player of the game has always seen.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace transcript {

inline const std::string startup_screen =
    "\n"
    "\t\t**********************ДОБРО ПОЖАЛОВАТЬ В ИГРУ НАПЁРСТКИ!**********************\n"
    "\n"
    "\tМЕНЮ\n"
    "\n"
    "\t1.Играть\n"
    "\t2.Выход\n"
    "\n"
    "\n";
inline const std::string menu_prompt = "\tВыберите цифру:";
inline const std::string no_such_choice = "\tТакого пункта в меню нет.\n";

inline const std::string rules = "\tВ этой игре вы должны запомнить в каком ящике лежит монетка.\n";
inline const std::string start_prompt = "\tНажмите Enter, чтобы начать.";
inline const std::string shuffle_prompt = "\tНапишите сколько раз вы хотите перемешать ящики: ";
inline const std::string question = "\tУгадайте в каком ящике лежит манета\n";
inline const std::string right_verdict = "\tПоздравляю вы угадали:)\n";
inline const std::string wrong_verdict = "\tК сожелению вы не угадали:(\n";

// The hiding line, around the digit of the coin's box.
inline const std::string before_coin_box = "\tПеред вами 3 ящика. В ящик под номер ";
inline const std::string after_coin_box = " была спрятана монетка.\n";

[[nodiscard]] inline std::string hiding_line(int namber)
{
    return before_coin_box + std::to_string(namber) + after_coin_box;
}

// The coin's box, 1 to 3, as the first hiding line in text tells it, or 0 where text holds none. The
// hiding line's start is given in another encoding when text is in one.
[[nodiscard]] inline int coin_box_in(std::string_view text, std::string_view before = before_coin_box)
{
    const std::size_t found = text.find(before);
    if (found == std::string_view::npos || found + before.size() >= text.size())
        return 0;
    const char digit = text[found + before.size()];
    return digit >= '1' && digit <= '3' ? digit - '0' : 0;
}

[[nodiscard]] inline std::string drawing(const std::string& middle_row)
{
    const std::string margin(16, ' ');
    const std::string edge = margin + "\t----- ----- -----\n";
    return "\n" + edge + margin + "\t" + middle_row + "\n" + edge + margin + "\n";
}

inline const std::string open_boxes = drawing("- 1 - - 2 - - 3 -");
inline const std::string closed_boxes = drawing("- - - - - - - - -");
inline const std::string numbering = "\tЯщики пронумерованны цифрами от 1 до 3\n";

[[nodiscard]] inline std::string order_line(const std::array<int, 3>& a)
{
    std::string line = "\t [";
    for (int k = 0; k < 3; ++k)
        line += (k > 0 ? ", '" : "'") + std::to_string(a[k]) + "'";
    return line + "]\n";
}

// The labels of an order line, left to right, read at their places in such as "\t ['2', '3', '1']\n".
[[nodiscard]] inline std::array<int, 3> labels_of(std::string_view line)
{
    return {line[4] - '0', line[9] - '0', line[14] - '0'};
}

// The labels of every order line in text, in the order that they stand; a last line cut short, as output
// whose reader went away may end, is left out.
[[nodiscard]] inline std::vector<std::array<int, 3>> orders_in(std::string_view text)
{
    std::vector<std::array<int, 3>> orders;
    // A line cut short before its last label, as output is where its reader went away, is left out.
    for (auto found = text.find("\t ['"); found != std::string_view::npos; found = text.find("\t ['", found + 1))
        if (text.size() - found > 14)
            orders.push_back(labels_of(text.substr(found)));
    return orders;
}

// The game's text from its rules line up to the shuffle prompt.
[[nodiscard]] inline std::string game_opening(int namber)
{
    return rules + start_prompt + hiding_line(namber) + open_boxes + numbering + shuffle_prompt;
}

// One game as the player sees it: the coin's box and the orders shown.
struct Game {
    int namber = 0;
    std::vector<std::array<int, 3>> orders;

    // Where the coin's box stands after the last shuffle; with none, at its own number.
    [[nodiscard]] int coin_position() const
    {
        if (orders.empty())
            return namber;
        const auto& last = orders.back();
        return last[0] == namber ? 1 : last[1] == namber ? 2 : 3;
    }

    // The game's text from its rules line to the verdict.
    [[nodiscard]] std::string text(bool right) const
    {
        std::string text = game_opening(namber);
        for (const auto& order : orders)
            text += order_line(order);
        return text + closed_boxes + question + (right ? right_verdict : wrong_verdict);
    }
};

// The reports of a failure: what the program writes after its name on standard error.
inline const std::string input_ended = "ввод закончился";
inline const std::string not_a_number = "ожидалось целое число, а введено ";  // then the line, quoted
inline const std::string cannot_write = "не удалось вывести текст: ";         // then the reason
inline const std::string no_seed = "не удалось получить случайное зерно: ";   // then the reason
inline const std::string out_of_memory = "не хватило памяти";

// A report as the program hands it to standard error, with its name in front.
[[nodiscard]] inline std::string reported(std::string_view what)
{
    return "shell_game: " + std::string(what);
}

// A report as standard error shows it, closed by a line end.
[[nodiscard]] inline std::string report_line(std::string_view what)
{
    return reported(what) + "\n";
}

// A position other than the given one.
[[nodiscard]] inline int other_position(int position)
{
    return position % 3 + 1;
}

}  // namespace transcript
