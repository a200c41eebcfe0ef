/*
 * Reads a component's transform, name and tag through its owning object, so gameObject_ must
 * already be set; the header only forward-declares GameObject.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }
