// The live-status readers as the idle round and operation 11 run them, fed by a port that says
// the fuzz input: each reader takes what its message holds, at most, keeps its lengths, gives
// up within its time-outs, and the live views make texts of whatever came.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/SessionInfo.h"
#include "fuzz/Require.h"
#include "fuzz/ScriptedDevice.h"
#include "link/CommPort.h"
#include "link/Primitives.h"
#include "platform/Clock.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/IdleStatus.h"
#include "status/KeypadStatus.h"
#include "status/OnlineView.h"
#include "status/PowerSupplyStatus.h"

namespace {

using namespace lumtar;
using fuzz::require;

constexpr int kModelCodes = 7;
// Far above the sum of every reader's time-outs: a reader that waits longer is stuck.
constexpr std::uint64_t kLongestRoundMs = 60'000;

void check_idle(const IdleStatus& status, int model_code)
{
    require(status.raw.size() == idle_status_length(model_code));
    require(status.input_count == 8 || status.input_count == 12);
    for (int index = -1; index <= static_cast<int>(status.inputs.size()); ++index)
        require(index < status.input_count || input_lamp(status, index) == Lamp::Unchanged);
    require(online_rows(status).size() <= kOnlineRowCount);
}

void check_gsm(const GsmStatus& status)
{
    require(status.logged_in || status.signal == 0);
    require(!status.operator_name || status.operator_name->size() <= GsmStatus::kMaxOperatorLength);
    require(online_rows(status).size() <= kOnlineRowCount);
}

// An absent unit shows blank cells.
void check_camera(const CameraStatus& status)
{
    const CameraView view = camera_view(status);
    for (const auto& row : view.cells)
        for (const Message& cell : row)
            require(status.present() || cell.empty());
}

// A display that does not answer shows no values.
void check_keypad(const KeypadRecord& display)
{
    const KeypadColumn column = keypad_column(display);
    for (const Message& value : column.values)
        require(display.answered || value.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int model_code = data[0] % kModelCodes;
    VirtualClock clock;
    TCommPort port(std::make_unique<fuzz::ScriptedDevice>(std::span(data + 1, size - 1), clock));
    port.open();
    Primitives io(port, clock);

    check_idle(read_idle_status(io, model_code), model_code);
    check_gsm(read_gsm_status(io, model_code));
    PowerSupplyStatus unit = read_power_supply_status(io);
    PowerSupplyMonitor monitor;
    unit.link = monitor.update(unit.present());
    for (const UnitField& field : power_supply_fields(unit, PowerSupplyDescriptor{}))
        require(!field.name.empty());
    check_camera(read_camera_status(io));
    for (const KeypadRecord& display : read_keypad_status(io).displays)
        check_keypad(display);

    require(clock.now_ms() < kLongestRoundMs);
    return 0;
}
