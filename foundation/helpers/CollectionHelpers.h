/*
 * Groups independent static helpers that keep no state between calls. Merging and flag changes
 * work on plain values, the list slicer walks outwards from a given node and copies what it
 * passes, and the creation helpers hand over to the scene or game object they are given.
 */
#pragma once
// Small stateless helpers over dictionaries, linked lists, flag enumerations and scene objects.

#include <list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Scene.h"

namespace game {

/// Sides of the main-menu carousel.
enum class SidesEnum : int { LeftSide = -1, None = 0, RightSide = 1 };

class DictionaryExtensions {
 public:
  /// Copies source entries into target, in source order; existing keys are replaced only when overwrite.
  template <class Map, class Source>
  static void Merge(Map& target, const Source& source, bool overwrite) {
    for (const auto& [key, value] : source) {
      // When source repeats a key that target lacks, its first value stays without overwrite and
      // its last one wins with it.
      auto it = target.find(key);
      if (it == target.end()) {
        target.emplace(key, value);
      } else if (overwrite) {
        it->second = value;
      }
    }
  }
};

class SlicerLinkedList {
 public:
  /// Up to `count` values beside `node` on `side` (at least one when there is a neighbour), nearest first.
  template <class T>
  static std::list<T> GetPartLinkedList(const std::list<T>& list, typename std::list<T>::const_iterator node,
                                        SidesEnum side, int count) {
    // The callee takes count before side, the reverse of the order here.
    return FindElementsLeft(list, node, count, side);
  }

  // Walks in either direction despite its name. From 3 in the list 1 to 5, the left side with
  // count 2 gives 2, 1, and the right side with count 5 gives 4, 5. The node must be an element of
  // this list, not its end, because the right side steps past it to look for a neighbour.
  template <class T>
  static std::list<T> FindElementsLeft(const std::list<T>& list, typename std::list<T>::const_iterator node,
                                       int count, SidesEnum side) {
    // None has no direction to walk in, so it is rejected along with values outside the
    // enumeration.
    if (side != SidesEnum::LeftSide && side != SidesEnum::RightSide) {
      throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'side') Actual value was " +
                              std::to_string(static_cast<int>(side)) + ".");
    }
    std::list<T> result;
    auto hasNeighbour = [&](typename std::list<T>::const_iterator it) {
      return side == SidesEnum::RightSide ? std::next(it) != list.end() : it != list.begin();
    };
    auto step = [&](typename std::list<T>::const_iterator it) {
      return side == SidesEnum::RightSide ? std::next(it) : std::prev(it);
    };
    if (!hasNeighbour(node)) return result;
    // The count is tested only after a value has been added, so a count of zero or less still
    // yields one neighbour.
    do {
      node = step(node);
      result.push_back(*node);
    } while (static_cast<int>(result.size()) < count && hasNeighbour(node));
    return result;
  }
};

class EnumFlagExtensions {
 public:
  // Flags pass through int, so their values must fit in one. Setting 2 on 5 gives 7, clearing 2
  // from 7 gives 5, and toggling 2 switches between the two.
  template <class E>
  static E SetFlag(E value, E flag) {
    return static_cast<E>(static_cast<int>(value) | static_cast<int>(flag));
  }
  template <class E>
  static E ClearFlag(E value, E flag) {
    return static_cast<E>(static_cast<int>(value) & ~static_cast<int>(flag));
  }
  template <class E>
  static E ToggleFlag(E value, E flag) {
    return static_cast<E>(static_cast<int>(value) ^ static_cast<int>(flag));
  }
};

class EntityCreator {
 public:
  /// A copy of the template under parent (keeping the template's local placement), or at the scene root.
  template <class T>
  static T& CreateEntity(const T& templ, engine::Transform* parent) {
    // T may be an interface that is not itself a component; the cast finds the component behind it
    // and throws std::bad_cast if there is none.
    const auto& asComponent = dynamic_cast<const engine::Component&>(templ);
    return asComponent.gameObject().scene().Instantiate(templ, parent, false);
  }
  // Chosen over the template for game objects, which are no components and give their scene
  // directly.
  static engine::GameObject& CreateEntity(const engine::GameObject& templ, engine::Transform* parent) {
    return templ.scene().Instantiate(templ, parent, false);
  }
  // The result matches the templates in size and order. Every pointer is dereferenced, so none may
  // be null.
  template <class T>
  static std::vector<T*> CreateEntities(const std::vector<T*>& templates, engine::Transform* parent) {
    std::vector<T*> out(templates.size());
    for (size_t k = 0; k < templates.size(); ++k) out[k] = &CreateEntity(*templates[k], parent);
    return out;
  }
};

class SceneObjectExtension {
 public:
  template <class T>
  static T& GetOrCreateComponent(engine::GameObject& object) {
    return object.GetOrAddComponent<T>();
  }
};

class ComponentExtension {
 public:
  template <class T>
  static T& GetOrCreateComponent(engine::Component& component) {
    return component.gameObject().GetOrAddComponent<T>();
  }
};

}  // namespace game
