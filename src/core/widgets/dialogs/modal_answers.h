#pragma once

#include "core/state/provider.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <deque>
#include <optional>

namespace oravela {

// Answers to modal questions given in advance, so tests of a screen need not click through the kit's
// dialogs. The next dialog opened under `key` is then not shown at all and closes with the answer at once
// (nullopt: as if the user dismissed it). Keys are the dialogs' own (for example
// UnsavedChangesPopScope::dialogKey). With no answer queued, dialogs open as usual.
class ModalAnswers : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void answerNext(const QString& key, std::optional<QVariant> answer);
    // The queued answer for `key`, taken off the queue; nothing when none is queued.
    std::optional<std::optional<QVariant>> take(const QString& key);
    bool hasPending(const QString& key) const;

private:
    QHash<QString, std::deque<std::optional<QVariant>>> m_answers;
};

extern const Provider<ModalAnswers> modalAnswersProvider;

// The queued answer of the current scope for `key`; nothing without a scope or an answer.
std::optional<std::optional<QVariant>> takeModalAnswer(const QString& key);

} // namespace oravela
