#pragma once

#include <QObject>

// Tells open windows that the login state changed under them, so that they follow it without
// a new login: a grid re-applies the display formats, a list re-titles the custom columns.
class LoginEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void notifyCustomSettingsChanged() { Q_EMIT customSettingsChanged(); }

Q_SIGNALS:
    // The custom settings were saved: the custom-item captions, the display formats and the
    // maintenance reminder period on the login state are the new ones.
    void customSettingsChanged();
};
