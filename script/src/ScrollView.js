// A vertically scrolling view around exactly one ScrollView.ContentView, whose
// size is the scrolled content's.
var React = require('react');
var nativeComponent = require('./nativeComponent');

var ContentView = nativeComponent('ScrollViewContentView');

function requireOneContentView(props) {
  var children = React.Children.toArray(props.children);

  if (children.length !== 1 || children[0].type !== ContentView)
    throw new Error('ScrollView must have only one child, and that child must be a ScrollView.ContentView.');
}

var ScrollView = nativeComponent('ScrollView', requireOneContentView);
ScrollView.ContentView = ContentView;

module.exports = ScrollView;
