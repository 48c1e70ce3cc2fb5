/*
 * Declares, as constant Field values, where each setting lies in the blocks of the configuration
 * image, one namespace per block or record kind. Each constant carries a name, an offset and a
 * size, from which FieldView builds a checked byte span. Record namespaces count from the start of
 * one record, so a caller hands FieldView the span of the chosen record. Constants built with
 * repeated() stand for several elements picked by index.
 */
#pragma once

// Field layout of every block of the configuration image: the one place that knows offsets.
// Record fields are relative to their record; BlockLayout says how records sit in a block.

#include "config/Field.h"

namespace lumtar::fields {

// Input record of inputs 1-4 (50 bytes). With the input expander the message areas are shared:
// the second half of each carries the message of expander input n + 4.
namespace input {
inline constexpr Field response_time = u8("response_time", 0);  // 250 ms units
inline constexpr Field polarity = u8("polarity", 1);
inline constexpr Field type = u8("type", 2);
inline constexpr Field call_mask = u8("call_mask", 3);
inline constexpr Field flash = u8("flash", 4);
inline constexpr Field sms_mask = u8("sms_mask", 5);
inline constexpr Field violation_packed_length = u8("violation_packed_length", 6);
inline constexpr Field violation_length = u8("violation_length", 7);
// Nine bytes are packed_size(10) and unpack to floor(72 / 7) = 10 septets. The field ends at 16,
// just before expander_violation_length at 17.
inline constexpr Field violation_packed = bytes("violation_packed", 8, 9);
inline constexpr Field expander_violation_length = u8("expander_violation_length", 17);
// Bytes 18-27. Together with the nine bytes at 8 and the length byte at 17 they fill exactly the
// 20 bytes of violation_area, so both layouts use the same bytes.
inline constexpr Field expander_violation_packed = bytes("expander_violation_packed", 18, 10);
inline constexpr Field restore_packed_length = u8("restore_packed_length", 28);
inline constexpr Field restore_length = u8("restore_length", 29);
inline constexpr Field restore_packed = bytes("restore_packed", 30, 9);
inline constexpr Field expander_restore_length = u8("expander_restore_length", 39);
// Ends at byte 49, the last byte of the 50-byte record.
inline constexpr Field expander_restore_packed = bytes("expander_restore_packed", 40, 10);
// Without the expander each message runs over its whole area.
inline constexpr Field violation_area = bytes("violation_area", 8, 20);
// Covers 30-49: restore_packed, expander_restore_length and expander_restore_packed. The length
// bytes at 28 and 29, like those at 6 and 7, lie outside both areas.
inline constexpr Field restore_area = bytes("restore_area", 30, 20);
}  // namespace input

// Phone record (28 bytes).
namespace phone {
// The 15-byte number sits at 1-15, and the 10 digit bytes at 18-27 close the 28-byte record.
inline constexpr Field length = u8("length", 0);
inline constexpr Field number = text("number", 1, 15);
inline constexpr Field digit_count = u8("digit_count", 16);
inline constexpr Field address_type = u8("address_type", 17);
inline constexpr Field digits = bytes("digits", 18, 10);
}  // namespace phone

// A plain text slot that fills its record.
namespace slot {
// These carry empty names, so FieldView's out_of_range message for them reads "field  outside its
// block".
inline constexpr Field input_text = text("", 0, 30);
inline constexpr Field psu_text = text("", 0, 20);
inline constexpr Field extended_input_text = text("", 0, 40);
inline constexpr Field mains_text = text("", 0, 30);
inline constexpr Field onewire_text = text("", 0, 22);
inline constexpr Field test_text = text("", 0, 21);
inline constexpr Field failure_text = text("", 0, 21);
inline constexpr Field sms_centre_text = text("", 0, 14);
inline constexpr Field reserved = bytes("", 0, 16);
inline constexpr Field spare_file_1 = bytes("", 0, 48);
inline constexpr Field spare_file_2 = bytes("", 0, 240);
// Two bytes, read and written little-endian by FieldView.
inline constexpr Field notify_repeat = u16("", 0);  // minutes, 0 disables
inline constexpr Field options2 = u8("", 0);
}  // namespace slot

namespace options {
inline constexpr Field test_transmission = u8("test_transmission", 0);  // 0 off, else 1 + schedule
inline constexpr Field test_kind = u8("test_kind", 1);
inline constexpr Field arming_options = u8("arming_options", 2);
inline constexpr Field sms_control = u8("sms_control", 3);
// Five bytes at 4-8. The two unused bytes at 9-10 fill the gap up to test_interval at 11.
inline constexpr Field sms_control_code = text("sms_control_code", 4, 5);
inline constexpr Field unused_9 = bytes("unused_9", 9, 2);
inline constexpr Field test_interval = u8("test_interval", 11);
inline constexpr Field test_packed_length = u8("test_packed_length", 12);
inline constexpr Field daily_sms_limit = u8("daily_sms_limit", 13);
inline constexpr Field send_retries = u8("send_retries", 14);
inline constexpr Field call_retries = u8("call_retries", 15);
inline constexpr Field clip_mask = u8("clip_mask", 16);
inline constexpr Field test_hour = u8("test_hour", 17);
inline constexpr Field test_length = u8("test_length", 18);
// 19 bytes are packed_size(21) = (147 + 7) / 8, the size of a 21-character test_text, and unpack
// gives back floor(152 / 7) = 21 septets.
inline constexpr Field test_packed = bytes("test_packed", 19, 19);
inline constexpr Field sim_pin = text("sim_pin", 38, 6);
// Four bytes, little-endian. The four times sit at 44, 48, 52 and 56, and the fields here end with
// test_minute at 63.
inline constexpr Field entry_time = u32("entry_time", 44);  // milliseconds
inline constexpr Field exit_time = u32("exit_time", 48);
inline constexpr Field call_duration = u32("call_duration", 52);
inline constexpr Field clip_time = u32("clip_time", 56);
inline constexpr Field call_options = u8("call_options", 60);
inline constexpr Field failure_packed_length = u8("failure_packed_length", 61);
inline constexpr Field failure_end_packed_length = u8("failure_end_packed_length", 62);
inline constexpr Field test_minute = u8("test_minute", 63);
}  // namespace options

namespace sms_centre {
inline constexpr Field digit_count = u8("digit_count", 0);
inline constexpr Field address_type = u8("address_type", 1);
// Digits 2-15 close a 16-byte record.
inline constexpr Field digits = bytes("digits", 2, 14);
}  // namespace sms_centre

namespace basic_output {
inline constexpr Field unused_0 = u8("unused_0", 0);
inline constexpr Field polarity = u8("polarity", 1);
inline constexpr Field mode = u8("mode", 2);
inline constexpr Field sources = u8("sources", 3);
// Bytes 4-7, so the record ends at 8.
inline constexpr Field mono_time = u32("mono_time", 4);  // milliseconds
}  // namespace basic_output

// Failure and failure-end SMS blocks (20 bytes each).
namespace failure_sms {
inline constexpr Field length = u8("length", 0);
// 19 packed bytes again hold 21 septets, the length of failure_text.
inline constexpr Field packed = bytes("packed", 1, 19);
}  // namespace failure_sms

namespace expander_input {
inline constexpr Field polarity = u8("polarity", 0);
inline constexpr Field type = u8("type", 1);
inline constexpr Field call_mask = u8("call_mask", 2);
inline constexpr Field flash = u8("flash", 3);
inline constexpr Field sms_mask = u8("sms_mask", 4);
inline constexpr Field violation_packed_length = u8("violation_packed_length", 5);
inline constexpr Field restore_packed_length = u8("restore_packed_length", 6);
// Unlike the input record, response_time comes last here, at 7.
inline constexpr Field response_time = u8("response_time", 7);
}  // namespace expander_input

// The nine common settings bytes in packed order.
namespace common {
inline constexpr Field incoming_calls = u8("incoming_calls", 0);
inline constexpr Field incoming_call_time = u8("incoming_call_time", 1);
// Of the nine common bytes, only this one has the signed kind. It is read through get_signed as
// one two's-complement byte, so 0xFE gives -2.
inline constexpr Field clock_correction = {"clock_correction", 2, 1, FieldKind::Signed};
inline constexpr Field counting_violations = u8("counting_violations", 3);
inline constexpr Field counter_reset_time = u8("counter_reset_time", 4);
inline constexpr Field failure_message_limit = u8("failure_message_limit", 5);
inline constexpr Field pin_required = u8("pin_required", 6);
inline constexpr Field sms_wait_time = u8("sms_wait_time", 7);
inline constexpr Field serial_sms_on_input4 = u8("serial_sms_on_input4", 8);
}  // namespace common

// Power-supply message record (12 bytes); the option byte follows the seven records.
namespace psu_message {
inline constexpr Field packed_length = u8("packed_length", 0);
inline constexpr Field length = u8("length", 1);
// Bytes 2-11 end the 12-byte record.
inline constexpr Field packed = bytes("packed", 2, 10);
// 84 = 7 × 12, the first byte after the seven records, so this offset counts from the block start
// rather than from a record.
inline constexpr Field options = u8("options", 84);  // block offset
}  // namespace psu_message

namespace extended_input {
inline constexpr Field response_time = u8("response_time", 0);
inline constexpr Field polarity = u8("polarity", 1);
inline constexpr Field type = u8("type", 2);
inline constexpr Field call_mask = u8("call_mask", 3);
inline constexpr Field flash = u8("flash", 4);
inline constexpr Field sms_mask = u8("sms_mask", 5);
inline constexpr Field violation_packed_length = u8("violation_packed_length", 6);
inline constexpr Field violation_length = u8("violation_length", 7);
// 20 bytes unpack to at most floor(160 / 7) = 22 septets.
inline constexpr Field violation_packed = bytes("violation_packed", 8, 20);
inline constexpr Field restore_packed_length = u8("restore_packed_length", 28);
inline constexpr Field restore_length = u8("restore_length", 29);
inline constexpr Field restore_packed = bytes("restore_packed", 30, 20);
// Two bytes at 50-51, right after restore_packed, which ends at 49.
inline constexpr Field lock_time = u16("lock_time", 50);  // minutes
inline constexpr Field night = u8("night", 52);
inline constexpr Field unused_53 = u8("unused_53", 53);
// Bytes 54-59, so the fields here cover 60 bytes.
inline constexpr Field voice_codes = text("voice_codes", 54, 6);
}  // namespace extended_input

// Output record of outputs 1-4 and 5-8 of models 2-6 (66 bytes).
namespace extended_output {
inline constexpr Field unused_0 = u8("unused_0", 0);
inline constexpr Field polarity = u8("polarity", 1);
inline constexpr Field operation = u8("operation", 2);
inline constexpr Field clip_mask = u8("clip_mask", 3);
inline constexpr Field sources = u16("sources", 4);
inline constexpr Field time = u16("time", 6);  // seconds
inline constexpr Field control_mask = u16("control_mask", 8);
// sms_on takes 10-30, sms_off 31-51, dtmf_on 52-56 and dtmf_off 57-61. With flags at 62, clip_list
// at 63 and the two unused bytes, the fields fill all 66 bytes.
inline constexpr Field sms_on = text("sms_on", 10, 21);
inline constexpr Field sms_off = text("sms_off", 31, 21);
inline constexpr Field dtmf_on = text("dtmf_on", 52, 5);
inline constexpr Field dtmf_off = text("dtmf_off", 57, 5);
inline constexpr Field flags = u8("flags", 62);
inline constexpr Field clip_list = u8("clip_list", 63);
inline constexpr Field unused_64 = bytes("unused_64", 64, 2);
}  // namespace extended_output

namespace tamper_mains {
// The tamper texts are plain text, each behind a length byte. The mains messages are raw packed
// bytes behind two length bytes.
inline constexpr Field tamper_length = u8("tamper_length", 0);
inline constexpr Field tamper_text = text("tamper_text", 1, 21);
inline constexpr Field tamper_end_length = u8("tamper_end_length", 22);
inline constexpr Field tamper_end_text = text("tamper_end_text", 23, 21);
inline constexpr Field mains_loss_packed_length = u8("mains_loss_packed_length", 44);
inline constexpr Field mains_loss_length = u8("mains_loss_length", 45);
inline constexpr Field mains_loss_packed = bytes("mains_loss_packed", 46, 20);
inline constexpr Field mains_back_packed_length = u8("mains_back_packed_length", 66);
inline constexpr Field mains_back_length = u8("mains_back_length", 67);
inline constexpr Field mains_back_packed = bytes("mains_back_packed", 68, 20);
inline constexpr Field tamper_call = u8("tamper_call", 88);
inline constexpr Field tamper_line = u8("tamper_line", 89);
// Bytes 90-91 end the fields at 92.
inline constexpr Field mains_loss_delay = u16("mains_loss_delay", 90);
}  // namespace tamper_mains

namespace modem {
inline constexpr Field password = text("password", 0, 5);
inline constexpr Field access = u8("access", 5);
inline constexpr Field psu_phones_5_8 = u8("psu_phones_5_8", 6);
}  // namespace modem

namespace gateway {
inline constexpr Field outgoing_numbers = u8("outgoing_numbers", 0);
inline constexpr Field options = u8("options", 1);
inline constexpr Field byte_a = u8("byte_a", 2);
inline constexpr Field byte_b = u8("byte_b", 3);
inline constexpr Field prefix_add = text("prefix_add", 4, 10);
inline constexpr Field prefix_remove = text("prefix_remove", 14, 10);
// The eight 16-byte entries fit between 24 and 152, where microphone_gain starts; element i is
// read with index i.
inline constexpr Field output_phone = repeated(text("output_phone", 24, 16), 8);
inline constexpr Field microphone_gain = u8("microphone_gain", 152);
inline constexpr Field earpiece_gain = u8("earpiece_gain", 153);
// Bytes 154-409.
inline constexpr Field table = bytes("table", 154, 256);
}  // namespace gateway

// 30-phone masks of model 4, per extended input; bit k - 1 is phone k.
namespace phone_masks {
// Eight four-byte masks take 0-31, and the sms masks follow at 32-63. Phone 1 is 0x1 and phone 30
// is 0x20000000.
inline constexpr Field call_mask = repeated(u32("call_mask", 0), 8);
inline constexpr Field sms_mask = repeated(u32("sms_mask", 32), 8);
}  // namespace phone_masks

namespace onewire {
inline constexpr Field low_threshold = u8("low_threshold", 0);
inline constexpr Field high_threshold = u8("high_threshold", 1);
inline constexpr Field low_sms_mask = u8("low_sms_mask", 2);
inline constexpr Field high_sms_mask = u8("high_sms_mask", 3);
inline constexpr Field failure_sms_mask = u8("failure_sms_mask", 4);
inline constexpr Field options = u8("options", 5);
inline constexpr Field hysteresis = u8("hysteresis", 6);
// Three bytes each at 7, 11 and 15, so bytes 10, 14 and 18 carry no field here.
inline constexpr Field low_voice_codes = text("low_voice_codes", 7, 3);
inline constexpr Field high_voice_codes = text("high_voice_codes", 11, 3);
inline constexpr Field failure_voice_codes = text("failure_voice_codes", 15, 3);
// Each message: packed length, length in characters, 18 packed bytes.
inline constexpr Field low_packed_length = u8("low_packed_length", 19);
inline constexpr Field low_length = u8("low_length", 20);
// 18 bytes unpack to at most floor(144 / 7) = 20 septets.
inline constexpr Field low_packed = bytes("low_packed", 21, 18);
inline constexpr Field high_packed_length = u8("high_packed_length", 39);
inline constexpr Field high_length = u8("high_length", 40);
inline constexpr Field high_packed = bytes("high_packed", 41, 18);
inline constexpr Field failure_packed_length = u8("failure_packed_length", 59);
inline constexpr Field failure_length = u8("failure_length", 60);
// Ends at byte 78.
inline constexpr Field failure_packed = bytes("failure_packed", 61, 18);
}  // namespace onewire

// Timer record (5 bytes); the keypad tamper options follow the four records.
namespace timer {
// Five one-byte fields per record. Four records fill 0-19, which is why the keypad options start
// at 20.
inline constexpr Field on_hour = u8("on_hour", 0);
inline constexpr Field on_minute = u8("on_minute", 1);
inline constexpr Field off_hour = u8("off_hour", 2);
inline constexpr Field off_minute = u8("off_minute", 3);
inline constexpr Field function = u8("function", 4);
// Block offsets: per keypad display (stride 4) three tamper options and a byte left alone.
inline constexpr Field keypad_wrong_password = repeated(u8("keypad_wrong_password", 20), 2, 4);
// Display 0 uses 20-23 and display 1 uses 24-27; stride 4 steps over the four bytes of one
// display.
inline constexpr Field keypad_disconnected = repeated(u8("keypad_disconnected", 21), 2, 4);
inline constexpr Field keypad_tamper = repeated(u8("keypad_tamper", 22), 2, 4);
inline constexpr Field keypad_unused = repeated(u8("keypad_unused", 23), 2, 4);
}  // namespace timer

namespace mms {
// Four two-byte masks take 0-7, and the send masks take 8-15.
inline constexpr Field activation_mask = repeated(u16("activation_mask", 0), 4);
inline constexpr Field send_mask = repeated(u16("send_mask", 8), 4);
// Four 21-byte headlines span 16-99 and four 31-byte addresses span 100-223, so options follows at
// 224.
inline constexpr Field headline = repeated(text("headline", 16, 21), 4);
inline constexpr Field email = repeated(text("email", 100, 31), 4);
inline constexpr Field options = u8("options", 224);
inline constexpr Field counter_limit = u8("counter_limit", 225);
inline constexpr Field send_lock = u8("send_lock", 226);
inline constexpr Field quality = u8("quality", 227);
inline constexpr Field test_pictures = u8("test_pictures", 228);
// The provider texts sit back to back from 229 to 320, with the flag at 321.
inline constexpr Field provider_1 = text("provider_1", 229, 10);
inline constexpr Field provider_2 = text("provider_2", 239, 10);
inline constexpr Field provider_3 = text("provider_3", 249, 20);
inline constexpr Field provider_4 = text("provider_4", 269, 30);
inline constexpr Field provider_5 = text("provider_5", 299, 16);
inline constexpr Field provider_6 = text("provider_6", 315, 6);
inline constexpr Field provider_flag = u8("provider_flag", 321);
// Stride 2 interleaves the pairs: time at 322, 324, 326 and 328, input at 323, 325, 327 and 329.
inline constexpr Field sequence_time = repeated(u8("sequence_time", 322), 4, 2);
inline constexpr Field sequence_input = repeated(u8("sequence_input", 323), 4, 2);
}  // namespace mms

// Keypad display record (616 bytes).
namespace keypad {
// Name at 2-21; bytes 0, 1 and 22 carry no field here.
inline constexpr Field name = text("name", 2, 20);
inline constexpr Field present = u8("present", 23);
inline constexpr Field alarm_duration = u16("alarm_duration", 24);
inline constexpr Field exit_time = u16("exit_time", 26);
inline constexpr Field entry_time = u16("entry_time", 28);
// Ten single bytes at 30-39.
inline constexpr Field option = repeated(u8("option", 30), 10);
inline constexpr Field chime_outputs = u8("chime_outputs", 40);
// chime_outputs at 40 leaves 41 without a field, so the two-byte masks start at 42. Bytes 46-47
// are skipped before the responses at 48.
inline constexpr Field chime_inputs = u16("chime_inputs", 42);
inline constexpr Field light_inputs = u16("light_inputs", 44);
inline constexpr Field first_input_response = u16("first_input_response", 48);
inline constexpr Field second_input_response = u16("second_input_response", 50);
inline constexpr Field option_rows = u32("option_rows", 52);
// Twelve 21-byte input names span 56-307, and eight output names span 308-475.
inline constexpr Field input_name = repeated(text("input_name", 56, 21), 12);
inline constexpr Field output_name = repeated(text("output_name", 308, 21), 8);
}  // namespace keypad

// Program-wide settings that belong to the image but not to a module block.
namespace program {
// One byte each from 0 to 8, then identification at 9-12 and modem_line at 13-32.
inline constexpr Field model_code = u8("model_code", 0);
inline constexpr Field ps_variant = u8("ps_variant", 1);
inline constexpr Field expander = u8("expander", 2);
inline constexpr Field extended_input_count = u8("extended_input_count", 3);
inline constexpr Field power_supply_kind = u8("power_supply_kind", 4);  // 0 none, 1 or 2
inline constexpr Field mms_present = u8("mms_present", 5);
inline constexpr Field keypad1_present = u8("keypad1_present", 6);
inline constexpr Field keypad2_present = u8("keypad2_present", 7);
inline constexpr Field pin_confirmed = u8("pin_confirmed", 8);
inline constexpr Field identification = bytes("identification", 9, 4);
inline constexpr Field modem_line = text("modem_line", 13, 20);
// 1024 bytes from 33, the widest text here. set_text cuts longer input to this width, and text()
// stops at the first zero.
inline constexpr Field object_description = text("object_description", 33, 1024);
}  // namespace program

}  // namespace lumtar::fields
