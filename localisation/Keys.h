// The keys of the text tables, in the order of Localization/strings-ru.
// Written by tools/keygen from that table: change the table and run the tool again.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// clang-format off
enum class Keys { clearlayerbutton, clearbutton, randombutton, exportbutton, sharebutton, reminder, okbutton, cancelbutton, gratitude, newattempt, savebutton, loadbutton, inputtitle, emptyslot, avatarsaved, avatarloaded, saved, addtext, getmoreslotslocked, getmoreslots, getmoreslotserror, getmoreslotscompleted, gdpr, gdprtip, gdprlink, gdpryes, gdprno, gdprchild, gdprchildtip, gdprchildnpa, gdprtip2, gdprbutton, unlockall, unlocknew, unlockads, unlockgame, unlocksuccess, unlockfail, restoredata, notsaved, notloaded, autosavefailed, autosaveunreadable, slotsavefailed, slotloadfailed, ratebutton, savingavatar, pictureowntitle, picturedropnodialog, picturedropfailed, nobackground, copylink, linkcopied, linknopicture, linkbroken, linkreplace, unlocktitle, agetitle, bannerpuzzle, bannerpuzzletext, bannerpet, bannerpettext, bannerstar, bannerstartext, bannerplay };

inline constexpr std::array<std::string_view, 65> KEY_NAMES{ "clearlayerbutton", "clearbutton", "randombutton", "exportbutton", "sharebutton", "reminder", "okbutton", "cancelbutton", "gratitude", "newattempt", "savebutton", "loadbutton", "inputtitle", "emptyslot", "avatarsaved", "avatarloaded", "saved", "addtext", "getmoreslotslocked", "getmoreslots", "getmoreslotserror", "getmoreslotscompleted", "gdpr", "gdprtip", "gdprlink", "gdpryes", "gdprno", "gdprchild", "gdprchildtip", "gdprchildnpa", "gdprtip2", "gdprbutton", "unlockall", "unlocknew", "unlockads", "unlockgame", "unlocksuccess", "unlockfail", "restoredata", "notsaved", "notloaded", "autosavefailed", "autosaveunreadable", "slotsavefailed", "slotloadfailed", "ratebutton", "savingavatar", "pictureowntitle", "picturedropnodialog", "picturedropfailed", "nobackground", "copylink", "linkcopied", "linknopicture", "linkbroken", "linkreplace", "unlocktitle", "agetitle", "bannerpuzzle", "bannerpuzzletext", "bannerpet", "bannerpettext", "bannerstar", "bannerstartext", "bannerplay" };
// clang-format on

// The key of an enumerator is its own name.
constexpr std::string_view KeyName(Keys key) {
    return KEY_NAMES[static_cast<std::size_t>(key)];
}
