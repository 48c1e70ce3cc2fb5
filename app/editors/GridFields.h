/*
 * Factories that build GridField<Row> triples: a format closure called per record, a read closure
 * that turns a row member into a QVariant, and a write closure that stores a QVariant back. Each
 * captures a pointer to member, so one factory serves any row type. List cells convert text with
 * EditorContext::fromList/toList, and image text uses fromImage/toImage.
 */
#pragma once

#include <QVariant>

#include <array>
#include <string>
#include <vector>

#include "app/editors/EditorContext.h"
#include "app/grid/RecordGridModel.h"

namespace lumtar {

// Fields that several grids share in shape: a list cell over a text member, a check box over a
// flag or over one flag of a list, a spin edit and a text of the image.

template <typename Row>
GridField<Row> listField(std::function<QStringList(int record)> choices, std::string Row::*member)
{
    // Choices are computed per record each time the format is asked for, so different rows can
    // offer different lists.
    return {[choices](int record) { return CellFormat{.kind = CellKind::List, .choices = choices(record)}; },
            [member](const Row& row, int) { return QVariant(EditorContext::fromList(row.*member)); },
            [member](Row& row, const QVariant& value) { row.*member = EditorContext::toList(value.toString()); }};
}

template <typename Row>
GridField<Row> checkField(bool Row::*member, bool enabled = true)
{
    // The enabled state is fixed for the whole column and does not vary by record.
    return {[enabled](int) { return CellFormat{.kind = CellKind::Check, .enabled = enabled}; },
            [member](const Row& row, int) { return QVariant(row.*member); },
            [member](Row& row, const QVariant& value) { row.*member = value.toBool(); }};
}

template <typename Row>
GridField<Row> flagField(std::vector<bool> Row::*member, std::size_t flag, QString label = {})
{
    // A flag index at or past the vector's size reads as false, and writes to it are dropped.
    return {[label](int) { return CellFormat{.kind = CellKind::Check, .label = label}; },
            [member, flag](const Row& row, int) { return QVariant(flag < (row.*member).size() && (row.*member)[flag]); },
            [member, flag](Row& row, const QVariant& value) {
                if (flag < (row.*member).size())
                    (row.*member)[flag] = value.toBool();
            }};
}

template <typename Row>
std::vector<GridField<Row>> flagFields(std::vector<bool> Row::*member, std::size_t count)
{
    // For example, a count of 8 gives eight check columns over flags 0-7.
    std::vector<GridField<Row>> fields;
    for (std::size_t flag = 0; flag < count; ++flag)
        fields.push_back(flagField(member, flag));
    return fields;
}

template <typename Row>
GridField<Row> spinField(int Row::*member, int minimum, int maximum, int step = 1, bool enabled = true)
{
    // Bounds and step are captured by copy, so every record shares the same spin range.
    return {[=](int) {
                return CellFormat{.kind = CellKind::Spin, .minimum = minimum, .maximum = maximum, .step = step,
                                .enabled = enabled};
            },
            [member](const Row& row, int) { return QVariant(row.*member); },
            [member](Row& row, const QVariant& value) { row.*member = value.toInt(); }};
}

template <typename Row>
GridField<Row> textField(std::string Row::*member, CellFormat format)
{
    // The format is captured once and returned unchanged for every record.
    return {[format](int) { return format; },
            [member](const Row& row, int) { return QVariant(EditorContext::fromImage(row.*member)); },
            [member](Row& row, const QVariant& value) { row.*member = EditorContext::toImage(value.toString()); }};
}

// A text cell over the slot's element of an array of texts of the value struct, with a length
// limit.
template <typename Values, std::size_t N>
GridField<ValueSlot<Values>> slotTextField(std::array<std::string, N> Values::*texts, std::size_t characters)
{
    using Slot = ValueSlot<Values>;
    return {[characters](int) { return CellFormat{.kind = CellKind::Text, .maxLength = static_cast<int>(characters)}; },
            [texts](const Slot& slot, int) {
                // slot.index picks the element of the array inside the slot's copy of the values.
                return QVariant(EditorContext::fromImage((slot.values.*texts)[static_cast<std::size_t>(slot.index)]));
            },
            [texts](Slot& slot, const QVariant& value) {
                (slot.values.*texts)[static_cast<std::size_t>(slot.index)] = EditorContext::toImage(value.toString());
            }};
}

// The record's number, from 1.
template <typename Row>
GridField<Row> numberField(int first = 1)
{
    // Uses a default CellFormat, shows first plus the record index (record 0 shows 1 with the
    // default), and discards every write.
    return {[](int) { return CellFormat{}; }, [first](const Row&, int record) { return QVariant(first + record); },
            [](Row&, const QVariant&) {}};
}

}  // namespace lumtar
