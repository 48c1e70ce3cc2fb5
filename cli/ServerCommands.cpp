/*
 * Adds three update-server subcommands: fw-list, fw-get and update-check. Each command's callback
 * calls a run_ function that makes one request through fetch, which blocks until the client's
 * answer callback fills a promise. The firmware commands then report the outcome through tell, and
 * update-check reports the update verdict instead. fw-list prints the firmware rows as TAB text or
 * JSON, and fw-get checks the downloaded firmware and writes it to the output path. update-check
 * judges the server's program info against the built version. Each options struct is held by a
 * shared pointer in its callback, so the values CLI11 stores into it outlive the setup lambda.
 */
#include <future>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/MessageKeys.h"
#include "cli/Command.h"
#include "cli/FirmwareLog.h"
#include "config/AtomicFile.h"
#include "firmware/FirmwareList.h"
#include "firmware/FirmwareLoad.h"
#include "firmware/ProgramUpdateInfo.h"
#include "firmware/UpdateServer.h"

namespace lumtar::cli {

namespace {

struct ListOptions {
    // Starts from default_update_server(), which --server overrides; the help text shows it
    // through capture_default_str.
    std::string server = default_update_server();
    bool json = false;
};

struct CheckOptions {
    std::string server = default_update_server();
};

struct GetOptions {
    std::string server = default_update_server();
    std::string name;
    std::string output;
};

// One request on the server client's thread, waited for here.
HttpResult fetch(const std::function<void(UpdateServerClient&, UpdateServerClient::Answer)>& request)
{
    // result.get() blocks until the answer lambda calls set_value, so the local client and the
    // promise, which the lambda captures by reference, stay alive for the whole request.
    UpdateServerClient client;
    std::promise<HttpResult> answer;
    std::future<HttpResult> result = answer.get_future();
    request(client, [&answer](const HttpResult& got) { answer.set_value(got); });
    return result.get();
}

// The outcome's status text: on standard error for a failure, with the client's reason.
void tell(const Context& context, ServerRequest request, const HttpResult& result, std::ostream& out)
{
    // The text depends on both the request kind and the outcome. Only HttpOutcome::Done counts as
    // success; any other outcome goes to standard error, whatever stream the caller passed.
    const std::string text = server_outcome_text(request, result.outcome).render(context.catalogue);
    if (result.outcome == HttpOutcome::Done)
        out << text << std::endl;
    else
        std::cerr << text << " (" << result.detail << ")" << std::endl;
}

void print_list(const FirmwareList& list, bool json)
{
    if (!json) {
        // Each row is read at columns 0 to 4: hardware, version, file name, date, information,
        // matching the JSON keys below.
        for (const FirmwareList::Row& row : list.rows)
            std::cout << row[0] << '\t' << row[1] << '\t' << row[2] << '\t' << row[3] << '\t' << row[4] << '\n';
        std::cout << std::flush;
        return;
    }
    // nlohmann::json keeps object keys in sorted order, so each entry prints as date, file,
    // hardware, info, version, whatever order is written here.
    nlohmann::json entries = nlohmann::json::array();
    for (const FirmwareList::Row& row : list.rows)
        entries.push_back(
            {{"hardware", row[0]}, {"version", row[1]}, {"file", row[2]}, {"date", row[3]}, {"info", row[4]}});
    std::cout << entries.dump(2) << std::endl;
}

int run_fw_list(const Context& context, const ListOptions& options)
{
    const HttpResult result = fetch([&](UpdateServerClient& client, UpdateServerClient::Answer answer) {
        client.fetch_list(options.server, std::move(answer));
    });
    // With --json the status line goes to standard error, so standard output holds only the JSON
    // array.
    tell(context, ServerRequest::List, result, options.json ? std::cerr : std::cout);
    if (result.outcome != HttpOutcome::Done)
        return kFailed;
    // The body is parsed only after a Done outcome; a failed fetch returns kFailed without
    // printing rows.
    print_list(parse_firmware_list(result.body), options.json);
    return kSuccess;
}

int run_fw_get(const Context& context, const GetOptions& options)
{
    // The name is checked by building its URL before any network traffic; a name that yields no
    // URL is refused with kFailed.
    if (!firmware_file_url(options.server, options.name)) {
        std::cerr << Message::key(ids::kListNameRefused).then_text(options.name).render(context.catalogue) << std::endl;
        return kFailed;
    }
    const HttpResult result = fetch([&](UpdateServerClient& client, UpdateServerClient::Answer answer) {
        client.fetch_file(options.server, options.name, std::move(answer));
    });
    tell(context, ServerRequest::File, result, std::cout);
    if (result.outcome != HttpOutcome::Done)
        return kFailed;
    const FirmwareLoad load = check_firmware(result.body, FirmwareSource::Server);
    // Check messages go to standard output when the file passed the check and to standard error
    // when it did not.
    FirmwareLog log(context.catalogue, load.file ? std::cout : std::cerr);
    for (const Message& line : load.log)
        log.firmware_log(line);
    if (!load.file)
        return kFailed;
    // Only a file that passed the check is serialized and written; a write fault prints its
    // message key plus detail and fails.
    if (const auto fault = write_file_atomically(options.output, serialize_firmware(*load.file))) {
        std::cerr << Message::key(fault->message).then_text(" " + fault->detail).render(context.catalogue)
                  << std::endl;
        return kFailed;
    }
    return kSuccess;
}

// The window's update check: the answer on standard output, a failure on standard error.
int run_update_check(const Context& context, const CheckOptions& options)
{
    const HttpResult result = fetch([&](UpdateServerClient& client, UpdateServerClient::Answer answer) {
        client.fetch_program_info(options.server, std::move(answer));
    });
    // There is no tell call here: the whole HttpResult goes to judge_program_update, whose verdict
    // text is the only output, and only the Failed verdict gives kFailed.
    const ProgramUpdateCheck check = judge_program_update(result, LUMTAR_VERSION);
    const bool failed = check.verdict == ProgramUpdateCheck::Verdict::Failed;
    (failed ? std::cerr : std::cout) << check.text.render(context.catalogue) << std::endl;
    return failed ? kFailed : kSuccess;
}

// The order numbers 62 to 64 place these commands among the others when main sorts the registry.
const CommandRegistration list_registration{62, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<ListOptions>();
    auto* command = app.add_subcommand(
        "fw-list", "Fetch the update server's firmware list and print one TAB-separated row per entry: hardware, "
                   "version, file name, date, information");
    add_server_option(*command, options->server);
    command->add_flag("--json", options->json, "Print a JSON array of the entries (status texts go to standard error)");
    // The callback copies the shared pointer, keeping options alive until parsing runs it; the
    // exit code is stored in the context for main to return.
    command->callback([&context, options] { context.exit_code = run_fw_list(context, *options); });
}};

const CommandRegistration get_registration{63, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<GetOptions>();
    auto* command = app.add_subcommand(
        "fw-get", "Fetch a firmware file from the update server, check it as the firmware page does and save it");
    add_server_option(*command, options->server);
    command->add_option("name", options->name, "File name as the list gives it")->required();
    // Both name and output are required, so CLI11 rejects a call missing either before the
    // callback runs.
    command->add_option("-o,--output", options->output, "Where to save the file (.flsh)")->required();
    command->callback([&context, options] { context.exit_code = run_fw_get(context, *options); });
}};

const CommandRegistration check_registration{64, [](CLI::App& app, Context& context) {
    auto options = std::make_shared<CheckOptions>();
    auto* command = app.add_subcommand(
        "update-check", "Ask the update server whether a newer Lumtar GSM exists and where to get it (nothing is "
                        "downloaded or installed); exit 1 when the server cannot tell");
    add_server_option(*command, options->server);
    command->callback([&context, options] { context.exit_code = run_update_check(context, *options); });
}};

}  // namespace

CLI::Option* add_server_option(CLI::App& command, std::string& server)
{
    // Returns the option so callers can chain more settings; capture_default_str records the
    // current server string as the help default.
    return command
        .add_option("--server", server,
                    "Update server address, http:// or https:// (default: LUMTAR_UPDATE_SERVER, else the build's)")
        ->capture_default_str();
}

}  // namespace lumtar::cli
