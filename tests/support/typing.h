#pragma once

// Typing and clicking as a person does, for the window tests.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace Typing {

// Types the text key by key into the widget: printable ASCII as the keys that make it, a line
// break as Enter, anything else (Chinese characters, quotes) as text the key carries, which the
// ASCII key table of QTest cannot name.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c.unicode() >= 32 && c.unicode() < 127 && c != QLatin1Char('"') && c != QLatin1Char('\''))
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The same into whatever has the focus at each key (a grid cell opens its editor on the first).
inline void typeIntoFocus(QWidget* fallback, const QString& text)
{
    for (QChar c : text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
        typeText(target, QString(c));
    }
}

// Replaces the text of a field as a person does: select it all, then type.
inline void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// Opens the grid cell at the row and logical column for editing, types the text (none clears the
// cell) and presses Enter; the cell takes the value once the event loop runs, as after a real key
// press.
inline void typeIntoCell(QAbstractItemView* grid, const QModelIndex& index, const QString& text)
{
    grid->setFocus();
    grid->setCurrentIndex(index);
    grid->edit(index);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(grid->viewport()->isAncestorOf(editor));
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* inner = editor->findChild<QLineEdit*>())
        inner->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Chooses the file in a (non-native) file dialog as a person does, by typing its name.
inline void chooseFile(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();
}

// A child of the window by object name; a missing one fails the test.
template <typename T> T* child(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

} // namespace Typing
