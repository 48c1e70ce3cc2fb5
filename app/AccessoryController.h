#pragma once

#include <QObject>

#include "config/AccessoryMenu.h"

namespace lumtar {

class Tokno;

// The Module menu's accessory entries (input expander, power-supply unit, MMS camera module,
// keypad display) with Add and Delete each, and the keypad display page's transfer buttons.
// The core decides what an entry does to the configuration; here the pages follow.
class AccessoryController : public QObject {
    Q_OBJECT
public:
    explicit AccessoryController(Tokno& window);

    void apply(Accessory accessory, AccessoryAction action);

private:
    Tokno& window_;
};

}  // namespace lumtar
