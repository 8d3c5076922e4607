// Keys described as DevTools takes them ({ code, key, text, modifiers },
// modifiers a mask: Alt 1, Ctrl 2, Meta 4, Shift 8) as WebDriver key
// actions, whose keys are characters or the code points WebDriver gives
// the keys without one.
'use strict';

const SPECIAL = {
  Escape: '\uE00C', Enter: '\uE007', Backspace: '\uE003', Tab: '\uE004', F5: '\uE035',
  Pause: '\uE00B', ShiftLeft: '\uE008', ControlLeft: '\uE009', AltLeft: '\uE00A',
  MetaLeft: '\uE03D', ShiftRight: '\uE050', ControlRight: '\uE051', AltRight: '\uE052',
  MetaRight: '\uE053', Space: ' ',
};
const MODIFIERS = [[2, '\uE009'], [1, '\uE00A'], [4, '\uE03D'], [8, '\uE008']];

const valueOf = (key) => SPECIAL[key.code] || key.text || key.key;

// press, pressInTurn, keyDown and keyUp for a driver with keyActions(actions). A key's
// modifiers go down before it and up after it, but for those held down
// already by a keyDown of their own.
function withKeys(driver) {
  const down = new Set();
  const heldWith = (key) => MODIFIERS.filter(([bit, modifier]) => (key.modifiers || 0) & bit &&
    modifier !== valueOf(key) && !down.has(modifier)).map(([, modifier]) => modifier);
  const keyDownActions = (key) =>
    [...heldWith(key), valueOf(key)].map((value) => ({ type: 'keyDown', value }));
  const keyUpActions = (key) =>
    [valueOf(key), ...heldWith(key).reverse()].map((value) => ({ type: 'keyUp', value }));
  driver.keyDown = (key) => {
    const actions = keyDownActions(key);
    down.add(valueOf(key));
    return driver.keyActions(actions);
  };
  driver.keyUp = (key) => {
    down.delete(valueOf(key));
    return driver.keyActions(keyUpActions(key));
  };
  driver.press = (key) => driver.keyActions([...keyDownActions(key), ...keyUpActions(key)]);
  // Each key pressed in turn, in one round trip to the browser.
  driver.pressInTurn = (keys) =>
    driver.keyActions(keys.flatMap((key) => [...keyDownActions(key), ...keyUpActions(key)]));
  return driver;
}

module.exports = { withKeys };
