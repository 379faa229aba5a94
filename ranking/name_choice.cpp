/*
 * Takes the first choice that applies; several offered names with none highlighted leave typed
 * unchanged.
 */
#include "ranking/name_choice.h"

QString enteredCompletion(const QString& highlighted, const QStringList& offered,
                          const QString& typed) {
    if (!highlighted.isEmpty()) return highlighted;
    if (offered.size() == 1) return offered.front();
    return typed;
}
