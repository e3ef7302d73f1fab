/*
 * Renders a console game through gameRecordText with a fixed event name, no extra tags and an
 * empty start.
 */
#include "games/console_record.h"

#include "games/game_record.h"

namespace tarn {

std::string consoleRecordText(const std::tm& started, int round, const std::string& white,
                              const std::string& black, const PlayedGame& game) {
    const RecordHeader header{"Tarnis Test", started, round, white, black, {}};
    return gameRecordText(header, {}, game, CONSOLE_RULES.record);
}

}  // namespace tarn
