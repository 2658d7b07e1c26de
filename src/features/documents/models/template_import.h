#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QString>

#include <exception>
#include <optional>

namespace oravela {

// One prescription or exam request the service's reader found in a PDF.
struct ImportedTemplateBlock
{
    QString kind;
    QString extractedTitle;
    QString body;
    QString fileName;
    std::optional<QString> existingTitle;
    bool repeatedInBatch = false;
    QString name;
    bool selected = true;

    QString duplicateLabel() const;
    bool isDuplicate() const { return existingTitle.has_value() || repeatedInBatch; }
};

struct TemplateToSave
{
    QString body;
    QString kind;
    QString title;
    bool operator==(const TemplateToSave&) const = default;
};

// The rules of the import from PDF: reading the service's blocks, what the create button makes, and where
// each kind goes.
namespace template_import {

QList<ImportedTemplateBlock> parseBlocks(const JsonList& blocks, QSet<QString>& seenHashes, const QString& fileName);
QList<TemplateToSave> templatesToSave(
    const QList<ImportedTemplateBlock>& blocks, const QString& sourceLabel, bool oneTemplatePerItem);
QString mergedTitle(const QString& kind, const QString& sourceLabel);
// The source label: the only file read, without its extension; empty with none or several.
QString sourceLabel(const QStringList& filesRead);
std::optional<QString> folderIdOf(const JsonList& folders, const QString& kind);
std::optional<QString> typeIdOf(const JsonList& documentTypes, const QString& kind);
QString kindLabel(const QString& kind);
QString readErrorMessage(std::exception_ptr error, const QString& fileName);

} // namespace template_import

} // namespace oravela
