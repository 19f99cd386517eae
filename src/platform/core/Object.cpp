/*
 * Gives each object a shared life flag that outlives it.
 */
#include "platform/core/Object.h"

namespace engine {

Object::Object() : life_(std::make_shared<detail::Life>()) {}

Object::~Object() {
    life_->alive = false;
}

}  // namespace engine
