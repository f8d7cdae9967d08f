#pragma once

// An editor's opener made of parts a test sets, for tests that open an editor on lists of
// their own.

#include "records/editor_opener.h"

#include <functional>

struct OpenerDouble final : EditorOpener {
    RecordSet* list = nullptr;
    RecordSet* cached = nullptr;
    std::function<void(const QString& code)> pin = [](const QString&) {};
    std::function<void()> relink = [] {};
    std::function<void(const QString& keyField, const QVariant& key)> reloaded = [](const QString&, const QVariant&) {};
    bool printable = false;
    int printed = 0;

    RecordSet* records() override { return list; }
    RecordSet* lines() override { return cached; }
    void pinLines(const QString& code) override { pin(code); }
    void relinkLines() override { relink(); }
    void reload(const QString& keyField, const QVariant& key) override { reloaded(keyField, key); }
    bool mayPrint() const override { return printable; }
    void print() override { ++printed; }
};
