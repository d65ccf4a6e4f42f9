#pragma once
// FailureAlert: tells the user in an alert dialog that a save or a load failed: a title and a
// message from the text table, the message naming the reason in its {0}. Without a dialog service
// (tests, the export command) the alert goes to the log.

#include "localisation/Keys.h"

#include <string_view>

class Engine;

class FailureAlert {
  public:
    static void Show(Engine& engine, Keys title, Keys message, std::string_view reason);
};
