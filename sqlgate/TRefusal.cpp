/*
 * Builds a refusal whose what() and Message() carry the same text.
 */
#include "TRefusal.h"

TRefusal::TRefusal(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
